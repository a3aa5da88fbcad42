// The driver's reach into the platform's widgets and stand-ins: button presses, the advert stand-in's
// steering, and the dumps of animators, audio, adverts and buttons.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/json_writer.h"
#include "platform/core/engine.h"

namespace rt::host {

// Presses the button on `o` as a tap would. False with `why` when `o` carries no button; a button that
// is hidden or not interactable logs a warning and runs nothing (that is not a script fault).
bool pressButton(GameObject& o, std::string& why);

// `ads KIND MODE [N]`.
bool steerAds(const std::vector<std::string>& args, std::string& why);

// Writes the dumps not handled by the driver itself. False when `kind` is none of them or names
// nothing (`why` says which).
bool dumpExtra(Engine& engine, const std::string& kind, const std::string& arg,
               const std::function<void(JsonWriter&)>& header, JsonWriter& w, std::string& why);

} // namespace rt::host
