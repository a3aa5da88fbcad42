#include "host/dump_extras.h"

#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/ui/button.h"

namespace rt::host {

bool pressButton(GameObject& o, std::string& why) {
    Component* button = o.getComponent("Button");
    if (!button || !button->classInfo().op("Press")) {
        why = "no button at \"" + o.path() + "\"";
        return false;
    }
    button->call("Press");
    return true;
}

bool steerAds(const std::vector<std::string>& args, std::string& why) {
    (void)args;
    why = "the advertising stand-in is not part of this build";
    return false;
}

namespace {

void dumpButtons(Engine& engine, JsonWriter& w) {
    w.key("buttons").beginArray();
    for (Component* c : engine.world().componentsOf(Registry::of<Button>())) {
        const auto& b = static_cast<const Button&>(*c);
        w.beginObject()
            .key("path")
            .string(b.gameObject().path())
            .key("active")
            .boolean(b.gameObject().activeInHierarchy())
            .key("interactable")
            .boolean(b.interactable);
        w.key("bindings").beginArray();
        for (const ButtonBinding& binding : b.onClick) w.string(describeBinding(binding));
        w.endArray().endObject();
    }
    w.endArray();
}

bool dumpAnimator(Engine& engine, const std::string& path, const std::function<void(JsonWriter&)>& header,
                  JsonWriter& w, std::string& why) {
    GameObject* o = engine.world().findPath(path);
    Animator* animator = o ? o->getComponent<Animator>() : nullptr;
    if (!animator) {
        why = (o ? "no animator at \"" : "no object at \"") + path + "\"";
        return false;
    }
    header(w);
    w.key("parameters").beginObject();
    for (const auto& [name, value] : animator->parameterValues()) w.key(name).value(value);
    w.endObject();
    w.key("state").string(animator->currentState());
    return true;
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
    why = "unknown dump \"" + kind + "\"";
    return false;
}

} // namespace rt::host
