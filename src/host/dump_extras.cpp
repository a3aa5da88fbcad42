#include "host/dump_extras.h"

#include "platform/anim/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/text.h"
#include "platform/sdk/ad_network.h"
#include "platform/ui/button.h"

namespace rt::host {

bool pressButton(GameObject& o, std::string& why) {
    Component* button = o.getComponent("Button");
    if (!button || !button->classInfo().op("Press")) {
        why = "no button at \"" + o.path() + "\"";
        return false;
    }
    // True means the press was delivered. A button that is hidden or not interactable only logs a
    // warning, and that still counts as success here.
    button->call("Press");
    return true;
}

bool steerAds(const std::vector<std::string>& args, std::string& why) {
    auto network = ads::AdNetwork::current();
    if (!network) {
        why = "the advertising stand-in is not installed";
        return false;
    }
    ads::AdKind kind;
    // The size is tested before `args[0]` is read, because no command row limits the words on this
    // path. The test also guarantees `args[1]` below.
    if (args.size() < 2 || !ads::kindFromName(args[0], kind)) {
        why = "ads wants KIND MODE: KIND banner, interstitial, rewarded, rewardedInterstitial or appOpen";
        return false;
    }
    const std::string& mode = args[1];
    // Separates modes that take no number from `delay`, which needs a third word; `fill 3`
    // therefore falls through to the refusal at the end.
    bool bare = args.size() == 2;
    if (mode == "fill" && bare) {
        network->setMode(kind, {ads::FillMode::Fill, 0});
    } else if (mode == "fail" && bare) {
        network->setMode(kind, {ads::FillMode::Fail, 0});
    } else if (mode == "delay" && args.size() == 3) {
        int frames;
        // `kind` and the frame count are both settled before `setMode` is called, so a refused
        // command changes nothing in the network.
        if (!tryParseInt(args[2], frames) || frames < 0) {
            why = "ads KIND delay wants a whole number of frames";
            return false;
        }
        network->setMode(kind, {ads::FillMode::Delay, frames});
    } else if ((mode == "skip" || mode == "watch") && bare) {
        network->setViewerSkips(kind, mode == "skip");
    } else {
        why = "ads MODE is fill, fail, delay N, skip or watch";
        return false;
    }
    return true;
}

namespace {

void dumpButtons(Engine& engine, JsonWriter& w) {
    w.key("buttons").beginArray();
    for (Component* c : engine.world().componentsOf(Registry::of<Button>())) {
        // The cast relies on the query above, which asks the world for components of the Button
        // class.
        const auto& b = static_cast<const Button&>(*c);
        w.beginObject()
            .key("path")
            .string(b.gameObject().path())
            .key("active")
            .boolean(b.gameObject().activeInHierarchy())
            .key("interactable")
            .boolean(b.interactable);
        w.key("bindings").beginArray();
        // One text for each binding, in the order in which the button holds them.
        for (const ButtonBinding& binding : b.onClick) w.string(describeBinding(binding));
        w.endArray().endObject();
    }
    w.endArray();
}

bool dumpAnimator(Engine& engine, const std::string& path, const std::function<void(JsonWriter&)>& header,
                  JsonWriter& w, std::string& why) {
    GameObject* o = engine.world().findPath(path);
    // A missing object and an object without an Animator both end as null here; the message below
    // tells them apart by looking at `o` again.
    Animator* animator = o ? o->getComponent<Animator>() : nullptr;
    if (!animator) {
        why = (o ? "no animator at \"" : "no object at \"") + path + "\"";
        return false;
    }
    // Held back until the animator is found, so a failure writes no half-finished line.
    header(w);
    w.key("parameters").beginObject();
    for (const auto& [name, value] : animator->parameterValues()) w.key(name).value(value);
    w.endObject();
    w.key("state").string(animator->currentState());
    return true;
}

void writeAds(JsonWriter& w) {
    auto network = ads::AdNetwork::current();
    w.key("ads").beginObject();
    for (ads::AdKind kind : ads::kAllKinds) {
        // Without a network the default counts are written, so each kind has its entry and a
        // reader finds the same keys either way.
        ads::KindCounts c = network ? network->counts(kind) : ads::KindCounts{};
        w.key(ads::kindName(kind)).beginObject();
        w.key("loaded").boolean(c.loaded);
        w.key("loads").number(static_cast<long long>(c.loads));
        w.key("failures").number(static_cast<long long>(c.failures));
        w.key("shows").number(static_cast<long long>(c.shows));
        w.endObject();
    }
    w.endObject();
    // The key is written in both cases: an object while a full-screen advert is up, and null
    // otherwise or when there is no network.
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
    w.key("banner").boolean(network && network->banner().has_value());
}

void writeAudio(Engine& engine, JsonWriter& w) {
    AudioSystem* audio = engine.system<AudioSystem>();
    w.key("played").beginArray();
    // An engine without an audio system gives an empty list and `music` false, not an error.
    if (audio)
        for (const std::string& name : audio->takePlayed()) w.string(name);
    w.endArray();
    w.key("music").boolean(audio && audio->musicPlaying(engine.world()));
}

} // namespace

bool dumpExtra(Engine& engine, const std::string& kind, const std::string& arg,
               const std::function<void(JsonWriter&)>& header, JsonWriter& w, std::string& why) {
    if (kind == "buttons") {
        header(w);
        dumpButtons(engine, w);
        return true;
    }
    if (kind == "animator") return dumpAnimator(engine, arg, header, w, why);
    // Refused before `header` runs, so a stray word after `ads` or `audio` leaves nothing in the
    // output.
    if ((kind == "ads" || kind == "audio") && !arg.empty()) {
        why = "dump " + kind + " takes no argument";
        return false;
    }
    if (kind == "ads") {
        header(w);
        writeAds(w);
        return true;
    }
    if (kind == "audio") {
        header(w);
        writeAudio(engine, w);
        return true;
    }
    why = "unknown dump \"" + kind + "\"";
    return false;
}

} // namespace rt::host
