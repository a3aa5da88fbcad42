#include "host/dump_extras.h"

#include "platform/core/log.h"
#include "platform/core/registry.h"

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

bool dumpExtra(Engine& engine, const std::string& kind, const std::string& arg,
               const std::function<void(JsonWriter&)>& header, JsonWriter& w, std::string& why) {
    (void)engine, (void)arg, (void)header, (void)w;
    why = "unknown dump \"" + kind + "\"";
    return false;
}

} // namespace rt::host
