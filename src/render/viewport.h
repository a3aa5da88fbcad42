// The game is portrait: its picture keeps the 1080 x 1920 reference proportions, centred in whatever
// surface the host has, with bars on the sides (wide surfaces) or above and below (tall ones).
#pragma once

#include "platform/core/math.h"

namespace rt::render {

inline constexpr float kReferenceWidth = 1080;
inline constexpr float kReferenceHeight = 1920;

// A rectangle of surface pixels, origin bottom-left as GL counts them.
struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Viewport&) const = default;
};

// The largest portrait rectangle centred in a surface of `width` x `height` pixels.
Viewport letterbox(int width, int height);

// A pointer position in surface pixels (origin top-left, y down, as windows and pages report them)
// to the reference screen (origin bottom-left, y up), through the letterboxed picture `view` of a
// surface `surfaceHeight` pixels tall. Positions on the bars map outside [0, 1080] x [0, 1920].
Vec2 surfaceToReference(Vec2 pointer, const Viewport& view, int surfaceHeight);

} // namespace rt::render
