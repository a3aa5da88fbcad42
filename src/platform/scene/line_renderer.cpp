/*
 * Registers the line's fields by name and gives index-checked access to its points.
 */
#include "platform/scene/line_renderer.h"

#include <algorithm>

#include "platform/core/errors.h"
#include "platform/core/registry.h"

namespace rt {

RT_CLASS(LineRenderer) {
    cls.field("positions", &LineRenderer::positions);
    cls.field("material", &LineRenderer::material);
    cls.field("width", &LineRenderer::width);
    cls.field("color", &LineRenderer::color);
}

// A negative count becomes 0 before the cast; -1 as a size_t would ask for a huge size and resize
// would throw.
void LineRenderer::setPositionCount(int count) { positions.resize(static_cast<size_t>(std::max(0, count))); }

void LineRenderer::setPosition(int index, Vec3 position) { rt::at(positions, index) = position; }

Vec3 LineRenderer::getPosition(int index) const { return rt::at(positions, index); }

} // namespace rt
