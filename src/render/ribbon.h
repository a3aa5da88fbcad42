// The line renderer's polyline as a flat ribbon that turns to face the camera.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "render/frame_scene.h"

namespace rt::render {

// Appends two triangles per segment of `points` (fewer than two points add nothing), `width` world
// units across, facing the camera at `eye`.
void addRibbon(const std::vector<Vec3>& points, float width, Color color, Vec3 eye,
               std::vector<RibbonVertex>& out);

} // namespace rt::render
