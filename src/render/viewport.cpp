#include "render/viewport.h"

#include <cmath>

namespace rt::render {

Viewport letterbox(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    const double aspect = kReferenceWidth / kReferenceHeight;
    int w = width, h = height;
    if (static_cast<double>(width) / height > aspect)
        w = static_cast<int>(std::lround(height * aspect));
    else
        h = static_cast<int>(std::lround(width / aspect));
    return {(width - w) / 2, (height - h) / 2, w, h};
}

Vec2 surfaceToReference(Vec2 pointer, const Viewport& view, int surfaceHeight) {
    if (view.width <= 0 || view.height <= 0) return {};
    float fromLeft = pointer.x - static_cast<float>(view.x);
    float fromBottom = static_cast<float>(surfaceHeight) - pointer.y - static_cast<float>(view.y);
    return {fromLeft * kReferenceWidth / static_cast<float>(view.width),
            fromBottom * kReferenceHeight / static_cast<float>(view.height)};
}

} // namespace rt::render
