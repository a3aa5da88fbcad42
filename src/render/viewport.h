// Pointers from a host's surface to the game: the picture fills the whole surface, so a position in
// surface pixels only turns over (windows and pages count y down) and scales to the canvas.
#pragma once

#include "platform/core/math.h"
#include "platform/core/screen.h"

namespace rt::render {

// A pointer position in surface pixels (origin top-left, y down, as windows and pages report them) on
// the canvas of `screen` (origin bottom-left, y up), the screen being the surface.
Vec2 surfaceToCanvas(Vec2 pointer, const Screen& screen);

} // namespace rt::render
