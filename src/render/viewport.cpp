/*
 * Flips y against the surface height before the canvas scaling: on a surface 600 pixels high, y 0
 * becomes 600.
 */
#include "render/viewport.h"

namespace rt::render {

Vec2 surfaceToCanvas(Vec2 pointer, const Screen& screen) {
    return screen.toCanvas({pointer.x, static_cast<float>(screen.height) - pointer.y});
}

} // namespace rt::render
