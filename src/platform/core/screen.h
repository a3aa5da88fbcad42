// The screen the game is shown on and the interface canvas laid over it.
//
// The interface is laid out on a canvas of logical pixels that keeps the 1080 x 1920 portrait layout
// whole on portrait screens: the canvas is scaled so that a 1080 x 1920 box fits the screen, and it
// spreads to the screen's shape, so a tall phone gets a taller canvas and a landscape window a wider
// one. A landscape screen's short side spans at most 1440 canvas pixels, so its buttons stay big
// enough to tap; a panel taller than that does not fit there (see the renderer's fit hint).
// Elements anchored to the canvas edges follow the screen's edges; the layout itself stays inside
// the safe area, clear of notches and rounded corners. Touch positions reach the game in canvas
// pixels (origin bottom-left, y up), so a gesture means the same on every screen.
#pragma once

#include "platform/core/math.h"

namespace rt {

inline constexpr float kCanvasWidth = 1080;
inline constexpr float kCanvasHeight = 1920;
// The most canvas pixels a screen's short side spans: on a landscape screen the canvas is this tall.
inline constexpr float kShortSide = 1440;

struct Rect {
    float x = 0, y = 0, width = 0, height = 0; // lower-left corner and size
    // Edges count as inside, so neighbouring buttons share their border.
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    constexpr bool operator==(const Rect&) const = default;
};

// Distances from each edge, in screen pixels, that the device keeps for itself.
struct Insets {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool operator==(const Insets&) const = default;
};

struct Screen {
    int width = 1080, height = 1920; // pixels
    Insets safe;

    constexpr bool operator==(const Screen&) const = default;

    // Screen pixels per canvas pixel.
    float scale() const;
    // The whole canvas, origin at the screen's lower-left corner.
    Rect canvas() const;
    // The part of the canvas clear of the insets: the root of the interface's layout.
    Rect safeArea() const;
    // A point in screen pixels (origin bottom-left) on the canvas.
    Vec2 toCanvas(Vec2 pixels) const;
    // Width over height; the 9 : 16 reference for a screen of no area.
    float aspect() const;
};

// "WxH" with each side a whole number from 1 to 16384; false for anything else.
bool parseScreenSize(const char* text, Screen& out);

} // namespace rt
