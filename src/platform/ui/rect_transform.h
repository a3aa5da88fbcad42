// Layout of a UI element on the interface canvas (logical pixels, origin bottom-left, y up; see
// screen.h), the space hosts scale real pointer positions into.
//
// An element's rectangle comes from its parent's: the nearest ancestor with a RectTransform, or the
// canvas's safe area. `anchorMin` and `anchorMax` pick a box inside the parent (0..1 of its width and
// height); `sizeDelta` is added to that box's size; the element's `pivot` (0..1 of its own size) sits
// at the matching point of the box, moved by `anchoredPosition`. Equal anchors give a fixed size
// element placed relative to one point of the parent; anchors (0,0)-(1,1) with zero size stretch it
// over the parent. The objects' scale and rotation do not enter the layout.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/screen.h"

namespace rt {

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    // The element's rectangle on the canvas.
    Rect rect() const;
    // Whether the screen point (reference canvas) falls on the element.
    bool contains(Vec2 screenPoint) const { return rect().contains(screenPoint); }
};

// The rectangle an object's children are laid out in: its RectTransform's, the nearest ancestor's,
// or the canvas's safe area.
Rect layoutRect(const GameObject& object);

} // namespace rt
