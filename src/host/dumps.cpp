/*
 * Answers one dump request with one line of JSON. dumpLine looks the first word up in kDumps,
 * checks how many words follow it, and writes the frame, the time and the dump's name. It then
 * passes the same JsonWriter to the row's writer, which adds its keys to the object still open.
 * The writers find things through the Driver and its engine, except those for preferences, the log
 * and adverts, which read state shared by the whole process. A Fault raised on the way drops the
 * half-built text, so the caller gets a full line or none.
 */
#include "host/dumps.h"

#include "host/json_writer.h"
#include "host/state_hash.h"
#include "host/view_dump.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/prefs/prefs.h"
#include "platform/sdk/ad_network.h"
#include "platform/ui/button.h"

namespace rt::host {
namespace {

// dumpLine checks the inclusive range minWords to maxWords before it calls write, so a writer may
// index args below minWords without a check of its own. The writer must leave the outer object
// open, because dumpLine closes it.
struct DumpRow {
    const char* name;
    size_t minWords, maxWords; // how many words follow the name
    // Writes the dump's fields after the line's header. Raises Fault when the words name nothing.
    void (*write)(Driver& driver, const Words& args, JsonWriter& w);
};

// Each name serves twice: as the UIManager field to look up and as the key in the output. A name
// that is not a registered field shows up as false, not as a Fault.
const char* const kPanels[] = {"loadingScreen", "startScreen", "playScreen",  "winScreen",
                               "loseScreen",    "loseScreen2", "chestScreen", "levelScreen"};

// Writes an object with one key per registered field of the component's class, in the order the
// class lists them.
void writeComponentFields(JsonWriter& w, const Component& c) {
    w.beginObject();
    for (const FieldInfo& f : c.classInfo().fields) {
        w.key(f.name);
        // The key is already out, so a value has to follow. A getter that throws does so before
        // value() writes anything, and null then completes the pair and the remaining fields still
        // get dumped.
        try {
            w.value(f.get(c));
        } catch (const std::exception&) {
            w.null();
        }
    }
    w.endObject();
}

void prefsDump(Driver&, const Words&, JsonWriter& w) {
    w.key("prefs").beginObject();
    for (const auto& [key, v] : prefs().entries()) {
        w.key(key).beginObject().key("type").string(v.type == PrefType::Int ? "int" : "float");
        w.key("value");
        // The stored type picks which member is read. The integer is cast because number() has no
        // int overload, and a plain int would be ambiguous between long long, float and double.
        if (v.type == PrefType::Int)
            w.number(static_cast<long long>(v.i));
        else
            w.number(v.f);
        w.endObject();
    }
    w.endObject();
}

void hashDump(Driver& d, const Words&, JsonWriter& w) {
    // Written as a string because many JSON readers hold numbers as doubles, which round large
    // integers.
    w.key("hash").string(std::to_string(sceneHash(d.engine().world())));
}

void panelsDump(Driver& d, const Words&, JsonWriter& w) {
    Component& ui = d.instanceOf("UIManager", true);
    w.key("panels").beginObject();
    for (const char* p : kPanels) {
        // A missing field, an unset reference and an object that is gone all end as a null
        // pointer, and so as false. A panel that is active itself but sits under an inactive
        // parent is false too.
        const FieldInfo* f = ui.classInfo().field(p);
        GameObject* o = f ? resolveObject(f->get(ui).isNull() ? Id{} : f->get(ui).asId()) : nullptr;
        w.key(p).boolean(o && o->activeInHierarchy());
    }
    w.endObject();
}

void objectDump(Driver& d, const Words& a, JsonWriter& w) {
    GameObject& o = d.objectAt(a[0]);
    w.key("object").beginObject();
    w.key("name").string(o.name()).key("tag").string(o.tag()).key("active").boolean(o.activeInHierarchy());
    w.key("position").value(o.position()).key("euler").value(o.eulerAngles());
    w.key("parent");
    // A root object still gets the key, with null, so a reader can tell it from a child without
    // testing for the key.
    if (o.parent())
        w.string(o.parent()->path());
    else
        w.null();
    w.key("components").beginObject();
    for (Component* c : o.components()) {
        w.key(c->className());
        writeComponentFields(w, *c);
    }
    // Closes components first, then object; the line's own object stays open for dumpLine.
    w.endObject().endObject();
}

void componentDump(Driver& d, const Words& a, JsonWriter& w) {
    // The word is a class name here, not an object path; the path written below tells which object
    // carries the instance that was found.
    Component& c = d.instanceOf(a[0], true);
    w.key("path").string(c.gameObject().path()).key("active").boolean(c.gameObject().activeInHierarchy());
    w.key("component");
    writeComponentFields(w, c);
}

void tagDump(Driver& d, const Words& a, JsonWriter& w) {
    w.key("objects").beginArray();
    // A tag that matches nothing gives an empty array, whereas the object dump needs its one
    // object to exist.
    for (GameObject* o : d.engine().world().findAllWithTag(a[0]))
        w.beginObject().key("path").string(o->path()).key("position").value(o->position()).endObject();
    w.endArray();
}

// The field `field` of the widget `className` (a `kind` to the reader) at the object the words name.
void widgetDump(Driver& d, const Words& a, JsonWriter& w, const char* className, const char* kind,
                const char* field) {
    GameObject& o = d.objectAt(a[0]);
    Component* c = o.getComponent(className);
    // className does the lookup, while kind only words the message: a missing Text at Foo reads:
    // no label at "Foo".
    if (!c) Fault::raise(std::string("no ") + kind + " at \"" + a[0] + "\"");
    w.key(field).value(c->classInfo().field(field)->get(*c));
}

void labelDump(Driver& d, const Words& a, JsonWriter& w) { widgetDump(d, a, w, "Text", "label", "text"); }

void sliderDump(Driver& d, const Words& a, JsonWriter& w) {
    widgetDump(d, a, w, "Slider", "slider", "value");
}

void logDump(Driver&, const Words&, JsonWriter& w) {
    // Taken once, before the two passes, so that errors and warnings are picked from the same set
    // of lines. Lines of other levels are left out, and each array keeps the order of the log.
    auto lines = takeKeptLog();
    for (LogLevel level : {LogLevel::Error, LogLevel::Warning}) {
        w.key(level == LogLevel::Error ? "errors" : "warnings").beginArray();
        for (const LogLine& l : lines)
            if (l.level == level) w.string(l.text);
        w.endArray();
    }
}

void buttonsDump(Driver& d, const Words&, JsonWriter& w) {
    w.key("buttons").beginArray();
    // The query is by Button's registered class, which is what the static_cast below relies on.
    for (Component* c : d.engine().world().componentsOf(Registry::of<Button>())) {
        const auto& b = static_cast<const Button&>(*c);
        w.beginObject()
            .key("path")
            .string(b.gameObject().path())
            .key("active")
            .boolean(b.gameObject().activeInHierarchy())
            .key("interactable")
            .boolean(b.interactable);
        // One described string per binding, in onClick order; a button with no bindings has an
        // empty array.
        w.key("bindings").beginArray();
        for (const ButtonBinding& binding : b.onClick) w.string(describeBinding(binding));
        w.endArray().endObject();
    }
    w.endArray();
}

void animatorDump(Driver& d, const Words& a, JsonWriter& w) {
    Animator* animator = d.objectAt(a[0]).getComponent<Animator>();
    if (!animator) Fault::raise("no animator at \"" + a[0] + "\"");
    w.key("parameters").beginObject();
    // Each parameter keeps its own kind, since value() writes numbers and flags by what the Value
    // holds.
    for (const auto& [name, value] : animator->parameterValues()) w.key(name).value(value);
    w.endObject();
    w.key("state").string(animator->currentState());
}

void adsDump(Driver&, const Words&, JsonWriter& w) {
    auto network = ads::AdNetwork::current();
    w.key("ads").beginObject();
    for (ads::AdKind kind : ads::kAllKinds) {
        // Without a network each kind still appears, with default counts, so the line has the same
        // shape either way.
        ads::KindCounts c = network ? network->counts(kind) : ads::KindCounts{};
        w.key(ads::kindName(kind)).beginObject();
        w.key("loaded").boolean(c.loaded);
        w.key("loads").number(static_cast<long long>(c.loads));
        w.key("failures").number(static_cast<long long>(c.failures));
        w.key("shows").number(static_cast<long long>(c.shows));
        w.endObject();
    }
    w.endObject();
    // The overlay key is written in both cases: an object while an advert covers the screen, null
    // otherwise or without a network.
    auto overlay = network ? network->overlay() : std::nullopt;
    w.key("overlay");
    if (overlay) {
        w.beginObject();
        w.key("kind").string(ads::kindName(overlay->kind));
        w.key("title").string(overlay->title);
        w.key("secondsLeft").number(overlay->secondsLeft);
        w.endObject();
    } else {
        w.null();
    }
    // Only the banner's presence is told, not what it shows.
    w.key("banner").boolean(network && network->banner().has_value());
}

void audioDump(Driver& d, const Words&, JsonWriter& w) {
    AudioSystem* audio = d.engine().system<AudioSystem>();
    w.key("played").beginArray();
    // An engine without an audio system gives an empty list and, below, music false, not a Fault.
    if (audio)
        for (const std::string& name : audio->takePlayed()) w.string(name);
    w.endArray();
    w.key("music").boolean(audio && audio->musicPlaying(d.engine().world()));
}

// `view PATH` or `view tag TAG`.
void viewDump(Driver& d, const Words& a, JsonWriter& w) {
    std::vector<GameObject*> objects;
    // The table lets one or two words through, so the form is settled here. The single word "tag"
    // is taken as an object path, while an unquoted path of two words fails unless its first word
    // is "tag".
    if (a.size() == 2) {
        if (a[0] != "tag") Fault::raise("dump view wants PATH or tag TAG");
        objects = d.engine().world().findAllWithTag(a[1]);
    } else {
        objects.push_back(&d.objectAt(a[0]));
    }
    writeView(d.engine(), objects, w);
}

// Every dump a script may ask for. A new dump is one row here and its writer.
constexpr DumpRow kDumps[] = {
    {"prefs", 0, 0, prefsDump},     {"hash", 0, 0, hashDump},           {"panels", 0, 0, panelsDump},
    {"object", 1, 1, objectDump},   {"component", 1, 1, componentDump}, {"tag", 1, 1, tagDump},
    {"label", 1, 1, labelDump},     {"slider", 1, 1, sliderDump},       {"log", 0, 0, logDump},
    {"buttons", 0, 0, buttonsDump}, {"animator", 1, 1, animatorDump},   {"ads", 0, 0, adsDump},
    {"audio", 0, 0, audioDump},     {"view", 1, 2, viewDump},
};

} // namespace

// The returned string has no line break at its end; adding one is up to the caller.
std::string dumpLine(Driver& driver, const Words& words) {
    if (words.empty()) Fault::raise("dump wants WHAT");
    const std::string& name = words[0];
    const DumpRow* row = nullptr;
    for (const DumpRow& r : kDumps)
        if (name == r.name) row = &r;
    if (!row) Fault::raise("unknown dump \"" + name + "\"");
    Words args(words.begin() + 1, words.end());
    // For example, dump label Play Button leaves two words where the row allows one, hence the
    // hint about quotes.
    if (args.size() < row->minWords || args.size() > row->maxWords)
        Fault::raise("wrong number of arguments for dump " + name + " (quote a name with spaces)");
    // The writer is local, so a Fault from row->write discards the header already written along
    // with everything after it.
    JsonWriter w;
    w.beginObject();
    w.key("frame").number(static_cast<long long>(driver.engine().time().frameCount));
    w.key("t").number(driver.engine().time().unscaledTime);
    w.key("dump").string(name);
    row->write(driver, args, w);
    w.endObject();
    return w.str();
}

} // namespace rt::host
