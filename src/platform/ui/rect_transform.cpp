/*
 * Works out an element's rectangle anew on each call, nothing being cached: rect asks layoutRect
 * for the parent's rectangle, which calls rect on the nearest ancestor that has one, and so on up
 * to the safe area.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/registry.h"
#include "platform/core/world.h"

namespace rt {

RT_CLASS(RectTransform) {
    cls.field("anchorMin", &RectTransform::anchorMin);
    cls.field("anchorMax", &RectTransform::anchorMax);
    cls.field("pivot", &RectTransform::pivot);
    cls.field("anchoredPosition", &RectTransform::anchoredPosition);
    cls.field("sizeDelta", &RectTransform::sizeDelta);
}

Rect RectTransform::rect() const {
    GameObject* parent = gameObject().parent();
    Rect outer = parent ? layoutRect(*parent) : gameObject().world().screen().safeArea();
    float boxX = outer.x + anchorMin.x * outer.width;
    float boxY = outer.y + anchorMin.y * outer.height;
    float boxW = (anchorMax.x - anchorMin.x) * outer.width;
    float boxH = (anchorMax.y - anchorMin.y) * outer.height;
    float w = boxW + sizeDelta.x;
    float h = boxH + sizeDelta.y;
    // In a parent of 1000 by 500 at the origin, anchors and pivot (1,1), position (-10,-10) and
    // size (100,50) put the pivot at (990,490) and the rectangle's corner at (890,440).
    float pivotX = boxX + pivot.x * boxW + anchoredPosition.x;
    float pivotY = boxY + pivot.y * boxH + anchoredPosition.y;
    return Rect{pivotX - pivot.x * w, pivotY - pivot.y * h, w, h};
}

Rect layoutRect(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (auto* own = o->getComponent<RectTransform>()) return own->rect();
    return object.world().screen().safeArea();
}

} // namespace rt
