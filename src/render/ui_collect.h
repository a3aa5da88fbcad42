// Gathers the interface of a world into a UiBatch: every active object with a RectTransform, scene
// roots in creation order and each object before its children (the order taps hit them in), drawing
// its image, slider and text, faded by the canvas groups above it. Buttons look pressed while the
// finger is held on them and faded while they cannot be pressed. The advert overlay and banner come
// last, over everything.
#pragma once

#include "platform/core/world.h"
#include "render/ui_batch.h"

namespace rt::render {

struct PointerState {
    bool held = false;
    Vec2 position; // reference canvas
};

void collectUi(const World& world, const PointerState& pointer, UiBatch& out);

} // namespace rt::render
