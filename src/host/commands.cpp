/*
 * Turns the words of one script command into work on the engine. A lookup by name yields a row of
 * the table, and its handler gets the words after the name, finds objects and components through
 * the Driver, converts text to values and raises Fault on words it cannot use. Handlers index
 * their words without checking how many there are wherever the row's minimum promises them, so the
 * count must be checked before a handler runs, and a row's limits must change together with its
 * handler.
 */
#include "host/commands.h"

#include <algorithm>
#include <cmath>

#include "host/dumps.h"
#include "host/json_writer.h"
#include "platform/core/number_read.h"
#include "platform/core/registry.h"
#include "platform/core/text.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/prefs.h"
#include "platform/sdk/ad_network.h"

namespace rt::host {
namespace {

// How long an `until` without `max` may wait: 3600 frames are one minute at the driver's default
// of 60 a second.
constexpr long long kDefaultUntilFrames = 3600;
// Coordinates beyond this are typos, not touches or places.
constexpr double kMaxCoordinate = 1e7;
// The word count of commands that take the rest of the line.
constexpr size_t kAnyWords = 1000;

// Accepts finite numbers up to 1e7 * 1e3 = 1e10 in size, so 2e10 is refused just as a word is.
// `out` may already hold the refused value, so callers must look at the result first.
bool parseNumber(const std::string& s, double& out) {
    return readNumber(s, out) && std::isfinite(out) && std::fabs(out) <= kMaxCoordinate * 1e3;
}

// Digits only: a sign, even "+", is a typo in a count.
bool parseCount(const std::string& s, long long& out) {
    // The value passes through an int, which bounds a count to int's range although the result is
    // a long long.
    int v = 0;
    if (s.empty() || s[0] < '0' || s[0] > '9' || !tryParseInt(s, v)) return false;
    out = v;
    return true;
}

// The position is the number held in the game's state field, so the order matters, and the bound
// of 6 in the `state` condition must follow the length.
const char* const kStates[] = {"Prepare", "Playing", "Paused", "PreGameOver", "GameOver", "Win"};

// Puts one space between words and gives an empty text when `from` is past the end, which is how
// `label PATH =` comes to ask for an empty label.
std::string joinFrom(const Words& words, size_t from) {
    std::string out;
    for (size_t i = from; i < words.size(); ++i) out += (i > from ? " " : "") + words[i];
    return out;
}

// Converts a script word to the kind that a field or an operation declares. Objects and components
// both travel as the id of the game object, and a kind counts as a component by its prefix alone.
// A kind that no branch knows receives the word unchanged as text.
Value parseArgument(Driver& d, const std::string& word, const std::string& kind) {
    const bool objectKind = kind == "object" || kind.rfind("component", 0) == 0;
    if (word.rfind("@", 0) == 0) {
        // Resolved whatever the kind, so a missing object is named as such.
        GameObject& o = d.objectAt(word.substr(1));
        if (!objectKind) Fault::raise("\"" + word + "\" is an object, not " + (kind.empty() ? "text" : kind));
        return o.id();
    }
    if (objectKind) {
        // An empty Value clears the reference; any other word must be the path of an existing
        // object.
        if (word.empty() || word == "null") return Value();
        return d.objectAt(word).id();
    }
    if (kind == "bool") {
        if (word == "true") return true;
        if (word == "false") return false;
        Fault::raise("\"" + word + "\" is not true or false");
    }
    if (kind == "int") {
        int v = 0;
        if (!tryParseInt(word, v)) Fault::raise("\"" + word + "\" is not a whole number");
        return v;
    }
    if (kind == "float") {
        double f = 0;
        if (!parseNumber(word, f)) Fault::raise("\"" + word + "\" is not a number");
        return static_cast<float>(f);
    }
    if (kind == "vec3") {
        std::string s = word;
        // Brackets and commas become spaces, so `[1,2,3]` and `1,2,3` both split into the three
        // words 1, 2 and 3.
        for (char& ch : s)
            if (ch == '[' || ch == ']' || ch == ',') ch = ' ';
        Words parts = splitWords(s);
        double x, y, z;
        if (parts.size() != 3 || !parseNumber(parts[0], x) || !parseNumber(parts[1], y) ||
            !parseNumber(parts[2], z))
            Fault::raise("\"" + word + "\" is not a vector x,y,z");
        return Vec3{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }
    if (kind.empty()) {
        // An operation argument of no declared kind: a number, or a text.
        int i = 0;
        double f = 0;
        // The whole number is tried first so that `3` stays an int; `3.5` then becomes a float and
        // `abc` stays text.
        if (tryParseInt(word, i)) return i;
        if (parseNumber(word, f)) return static_cast<float>(f);
        return word;
    }
    return word;
}

std::string fieldText(const Component& c, const std::string& field) {
    const FieldInfo* f = c.classInfo().field(field);
    if (!f) Fault::raise(c.className() + " has no field \"" + field + "\"");
    Value v = f->get(c);
    // Text is returned bare because the JSON writer would put quotes around it, and comparisons
    // with the script's words would then fail. Other values take their JSON form.
    if (auto* s = std::get_if<std::string>(&v.v)) return *s;
    JsonWriter w;
    w.value(v);
    return w.str();
}

// Whether the `until` condition in `words` holds now.
bool condition(Driver& d, const Words& words) {
    // Words that can never make a condition raise Fault, while one that is merely not met yet
    // returns false, so `until` can keep waiting.
    if (words.empty()) Fault::raise("until needs a condition");
    const std::string& kind = words[0];
    // `at` is where the equals sign must stand; all the words after it form the wanted value. For
    // `label A = Go on`, `at` is 2 and the result is "Go on".
    auto needEquals = [&](size_t at) {
        if (words.size() <= at || words[at] != "=") Fault::raise(kind + " condition needs \"= VALUE\"");
        return joinFrom(words, at + 1);
    };
    if (kind == "visible" || kind == "hidden") {
        if (words.size() != 2) Fault::raise(kind + " needs one PATH");
        // An object the next scene brings is not shown yet: a script may wait for a scene to load.
        GameObject* o = d.findObject(words[1]);
        // A missing object is neither visible nor hidden, so waiting for `hidden` is not satisfied
        // by an object that does not exist.
        if (!o) return false;
        bool shown = o->activeInHierarchy();
        return kind == "visible" ? shown : !shown;
    }
    if (kind == "label") {
        if (words.size() < 3) Fault::raise("label needs PATH = TEXT");
        std::string want = needEquals(2);
        // Unlike `visible`, this faults when the object is missing, so a label can be awaited only
        // once its object is in the scene.
        GameObject& o = d.objectAt(words[1]);
        Component* text = o.getComponent("Text");
        if (!text) Fault::raise("no label at \"" + words[1] + "\"");
        return fieldText(*text, "text") == want;
    }
    if (kind == "field") {
        if (words.size() < 3) Fault::raise("field needs CLASS.FIELD = VALUE");
        const std::string& target = words[1];
        // The last dot divides the target, so earlier dots stay in the part that names the
        // component.
        size_t dot = target.rfind('.');
        if (dot == std::string::npos) Fault::raise("field wants CLASS.FIELD");
        std::string want = needEquals(2);
        Component& c = d.componentAt(target.substr(0, dot));
        std::string have = fieldText(c, target.substr(dot + 1));
        double a, b;
        // When both sides read as numbers they are compared with a tolerance that grows with the
        // wanted value: 1e-6 up to a size of 1, and 0.005 for 5000. This absorbs the rounding of a
        // float turned into text. Anything else must match exactly.
        if (parseNumber(have, a) && parseNumber(want, b))
            return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(b));
        return have == want;
    }
    if (kind == "pref") {
        if (words.size() < 3) Fault::raise("pref needs KEY = VALUE");
        std::string want = needEquals(2);
        const auto& entries = prefs().entries();
        auto it = entries.find(words[1]);
        // A key that was never written does not count as 0: `pref KEY = 0` stays false until the
        // key exists.
        if (it == entries.end()) return false;
        double w;
        if (!parseNumber(want, w)) Fault::raise("pref condition wants a number");
        double have = it->second.type == PrefType::Int ? it->second.i : it->second.f;
        return std::fabs(have - w) <= 1e-6 * std::max(1.0, std::fabs(w));
    }
    if (kind == "state") {
        if (words.size() != 2) Fault::raise("state needs one NAME");
        Component& gm = d.instanceOf("GameManager");
        // A class with a `_gameState` field is read through it, and otherwise through `GameState`.
        std::string field = gm.classInfo().field("_gameState") ? "_gameState" : "GameState";
        int v = parseInt(fieldText(gm, field));
        // The range is checked before the table is indexed, so a number without a name matches no
        // state. A stored 5 matches `Win`.
        return v >= 0 && v < 6 && words[1] == kStates[v];
    }
    Fault::raise("unknown condition \"" + kind + "\"");
}

// `CLASS.MEMBER` split at its last dot; `what` names the command's wish in the fault.
std::pair<std::string, std::string> classAndMember(const std::string& word, const char* what) {
    size_t dot = word.rfind('.');
    if (dot == std::string::npos) Fault::raise(what);
    return {word.substr(0, dot), word.substr(dot + 1)};
}

RunResult frames(Driver& d, const Words& a) {
    long long n;
    if (!parseCount(a[0], n)) Fault::raise("frames wants a count");
    d.runFrames(n);
    return RunResult::Finished;
}

RunResult until(Driver& d, const Words& a) {
    // A copy, because the limit is cut off the end before the rest is read as a condition.
    Words words = a;
    long long max = kDefaultUntilFrames;
    // `visible A max 10` becomes the condition `visible A` with a limit of 10 frames.
    if (words.size() >= 3 && words[words.size() - 2] == "max") {
        if (!parseCount(words.back(), max)) Fault::raise("max wants a count");
        words.resize(words.size() - 2);
    }
    condition(d, words); // a bad condition is a script fault before any frame runs
    // The first check's answer was dropped, so at least one frame runs even when the condition
    // already holds. With `max 0` no frame runs and the command ends out of frames.
    for (long long i = 0; i < max; ++i) {
        d.runFrames(1);
        if (condition(d, words)) return RunResult::Finished;
    }
    // If the path still names nothing, `objectAt` raises a Fault with that path, which tells more
    // than running out of frames. An object that exists but stayed in the wrong state goes on to
    // the plain result below.
    if ((words[0] == "visible" || words[0] == "hidden") && words.size() > 1)
        d.objectAt(words[1]); // never there
    return RunResult::OutOfFrames;
}

// A touch position: pixels of the screen in the script, the interface canvas in the game.
bool readPoint(Driver& d, const Words& a, float& x, float& y) {
    double dx, dy;
    if (!parseNumber(a[0], dx) || !parseNumber(a[1], dy)) return false;
    // The conversion happens here for both `down` and `move`, so a drag keeps to one coordinate
    // space.
    Vec2 at = d.engine().screen().toCanvas({static_cast<float>(dx), static_cast<float>(dy)});
    x = at.x;
    y = at.y;
    return true;
}

RunResult down(Driver& d, const Words& a) {
    float x, y;
    if (!readPoint(d, a, x, y)) Fault::raise("down wants X Y");
    d.engine().input().pointerDown(x, y);
    return RunResult::Finished;
}

RunResult move(Driver& d, const Words& a) {
    float x, y;
    if (!readPoint(d, a, x, y)) Fault::raise("move wants X Y");
    d.engine().input().pointerMove(x, y);
    return RunResult::Finished;
}

RunResult up(Driver& d, const Words&) {
    d.engine().input().pointerUp();
    return RunResult::Finished;
}

// A button that is hidden or not interactable logs a warning and runs nothing: not a script fault.
RunResult click(Driver& d, const Words& a) {
    GameObject& o = d.objectAt(a[0]);
    Component* button = o.getComponent("Button");
    if (!button || !button->classInfo().op("Press")) Fault::raise("no button at \"" + o.path() + "\"");
    button->call("Press");
    return RunResult::Finished;
}

RunResult call(Driver& d, const Words& a) {
    // `cls` may be a bare class or `PATH:CLASS`; `componentAt` tells them apart.
    auto [cls, name] = classAndMember(a[0], "call wants CLASS.OP");
    Component& target = d.componentAt(cls);
    const OpInfo* op = target.classInfo().op(name);
    if (!op) Fault::raise(target.className() + " has no operation \"" + name + "\"");
    const std::string opName = target.className() + "." + op->name;
    // An empty `argKind` means the operation takes nothing. Both mismatches are refused here, so
    // an operation is not run with an argument missing or left over.
    if (op->argKind.empty() && a.size() > 1) Fault::raise(opName + " takes no argument");
    if (!op->argKind.empty() && a.size() < 2)
        Fault::raise(opName + " needs an argument (" + op->argKind + ")");
    // Without an argument the operation still receives a pointer, to an empty Value.
    Value arg = a.size() > 1 ? parseArgument(d, a[1], op->argKind) : Value();
    target.call(op->name, &arg);
    return RunResult::Finished;
}

RunResult set(Driver& d, const Words& a) {
    auto [cls, name] = classAndMember(a[0], "set wants CLASS.FIELD");
    Component& target = d.componentAt(cls);
    const FieldInfo* f = target.classInfo().field(name);
    if (!f) Fault::raise(target.className() + " has no field \"" + name + "\"");
    // The field's declared kind decides how the word is read, so a word of the wrong kind faults
    // before the field is touched.
    f->set(target, parseArgument(d, a[1], f->kind));
    return RunResult::Finished;
}

RunResult text(Driver& d, const Words& a) {
    GameObject& o = d.objectAt(a[0]);
    Component* label = o.getComponent("Text");
    if (!label) Fault::raise("no label at \"" + a[0] + "\"");
    // With the path alone the text becomes empty, which clears the label; several words are joined
    // with single spaces.
    std::string value = a.size() == 2 ? a[1] : joinFrom(a, 1);
    label->classInfo().field("text")->set(*label, value);
    return RunResult::Finished;
}

RunResult place(Driver& d, const Words& a) {
    double x, y, z;
    if (!parseNumber(a[1], x) || !parseNumber(a[2], y) || !parseNumber(a[3], z))
        Fault::raise("place wants X Y Z");
    // A body is placed as game code places one, without sweeping the way from where it stood.
    GameObject& o = d.objectAt(a[0]);
    Vec3 to{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    if (auto* body = o.getComponent<Rigidbody>())
        body->setPosition(to);
    else
        o.setPosition(to);
    return RunResult::Finished;
}

RunResult active(Driver& d, const Words& a) {
    if (a[1] != "true" && a[1] != "false") Fault::raise("active wants true or false");
    d.objectAt(a[0]).setActive(a[1] == "true");
    return RunResult::Finished;
}

RunResult pref(Driver&, const Words& a) {
    if (a[0] == "int") {
        int v;
        if (!tryParseInt(a[2], v)) Fault::raise("pref int wants a whole number");
        prefs().setInt(a[1], v);
    } else if (a[0] == "float") {
        double f;
        if (!parseNumber(a[2], f)) Fault::raise("pref float wants a number");
        prefs().setFloat(a[1], static_cast<float>(f));
    } else {
        Fault::raise("pref wants int or float");
    }
    return RunResult::Finished;
}

RunResult load(Driver& d, const Words& a) {
    // Checked first so that a misspelt name is reported as a script fault and no load is begun.
    if (!d.engine().hasScene(a[0])) Fault::raise("no scene \"" + a[0] + "\"");
    d.engine().loadScene(a[0]);
    return RunResult::Finished;
}

// `ads KIND MODE [N]` steers the advertising stand-in.
RunResult steerAds(Driver&, const Words& a) {
    auto network = ads::AdNetwork::current();
    if (!network) Fault::raise("the advertising stand-in is not installed");
    ads::AdKind kind;
    if (!ads::kindFromName(a[0], kind))
        Fault::raise(
            "ads wants KIND MODE: KIND banner, interstitial, rewarded, rewardedInterstitial or appOpen");
    const std::string& mode = a[1];
    // Modes without a number take exactly two words, so `fill 3` matches no branch and ends in the
    // fault below, as does `delay` without its number.
    bool bare = a.size() == 2;
    if (mode == "fill" && bare) {
        network->setMode(kind, {ads::FillMode::Fill, 0});
    } else if (mode == "fail" && bare) {
        network->setMode(kind, {ads::FillMode::Fail, 0});
    } else if (mode == "delay" && a.size() == 3) {
        int n;
        // `delay 0` is accepted; a negative number is refused.
        if (!tryParseInt(a[2], n) || n < 0) Fault::raise("ads KIND delay wants a whole number of frames");
        network->setMode(kind, {ads::FillMode::Delay, n});
    } else if ((mode == "skip" || mode == "watch") && bare) {
        // Changes only what the viewer does with an advert; the fill mode set earlier is not
        // touched here.
        network->setViewerSkips(kind, mode == "skip");
    } else {
        Fault::raise("ads MODE is fill, fail, delay N, skip or watch");
    }
    return RunResult::Finished;
}

RunResult printDump(Driver& d, const Words& a) {
    d.print(dumpLine(d, a));
    return RunResult::Finished;
}

// Every command a script may use. A new command is one row here and its handler above.
constexpr CommandRow kCommands[] = {
    {"frames", 1, 1, frames},
    {"until", 2, kAnyWords, until},
    {"down", 2, 2, down},
    {"move", 2, 2, move},
    {"up", 0, 0, up},
    {"click", 1, 1, click},
    {"call", 1, 2, call},
    {"set", 2, 2, set},
    {"text", 1, kAnyWords, text},
    {"place", 4, 4, place},
    {"active", 2, 2, active},
    {"pref", 3, 3, pref},
    {"load", 1, 1, load},
    {"ads", 2, 3, steerAds},
    {"dump", 1, kAnyWords, printDump}, // the dump's own row checks the words after its name
};

} // namespace

// Names must match exactly, including case. The row lies in a constant table, so the pointer stays
// valid for the whole run.
const CommandRow* findCommand(const std::string& name) {
    for (const CommandRow& row : kCommands)
        if (name == row.name) return &row;
    return nullptr;
}

} // namespace rt::host
