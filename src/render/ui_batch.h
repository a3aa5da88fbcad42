// The interface as one list of quads in reference-canvas pixels (1080 x 1920, origin bottom-left),
// each drawn by a shape kind: rounded boxes, drawn icons, or text glyphs from the atlas.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/rect_transform.h"

namespace rt::render {

enum class UiShape {
    Box = 0,
    Glyph = 1,
    Coin = 2,
    Heart = 3,
    Key = 4,
    Chest = 5,
    Ball = 6,
    Circle = 7,
    Picture = 8
};

struct UiVertex {
    float x, y;           // reference pixels
    float localX, localY; // from the shape's centre, pixels
    Color color;
    float shape, halfWidth, halfHeight, radius;
    float u, v; // atlas coordinates of glyphs
};

struct UiBatch {
    std::vector<UiVertex> vertices; // six per quad

    void clear() { vertices.clear(); }
    // A shape filling `r`; `radius` rounds a box's corners.
    void addShape(const Rect& r, Color color, UiShape shape, float radius = 0);
    // A glyph's quad with its atlas rectangle (u0, v0)-(u1, v1).
    void addGlyph(const Rect& r, Color color, float u0, float v0, float u1, float v1);
    // A sprite picture's quad with its square of the picture atlas; `vTop` is the v of its top edge.
    void addPicture(const Rect& r, Color color, float u0, float vTop, float u1, float vBottom);
};

// The shape a sprite name asks for in a scene without a sprite sheet: names with "coin", "heart", "key",
// "chest", "ball" or "circle" give those icons; any other name a rounded box; no name a plain rectangle.
UiShape shapeForSprite(std::string_view sprite, float& cornerRadius, const Rect& r);

// The rounding of a rounded box of size `r`.
float cornerRadiusFor(const Rect& r);

} // namespace rt::render
