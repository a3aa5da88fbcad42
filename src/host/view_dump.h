// The driver's view dump: where objects stand on the screen through the camera that draws them, and how
// much of each the interface covers.
#pragma once

#include <vector>

#include "host/json_writer.h"
#include "platform/core/engine.h"

namespace rt::host {

// Writes `"view"`: for each object its screen rectangle in pixels (origin bottom-left) of what its
// renderers and its children's draw, whether it is in front of the camera, and the share of that
// rectangle under interface images, panels and the advert banner. An interface element gives its own
// rectangle (always in front, covered by nothing).
void writeView(Engine& engine, const std::vector<GameObject*>& objects, JsonWriter& w);

} // namespace rt::host
