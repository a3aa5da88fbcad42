#include "render/fit_hint.h"

#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "render/text_layout.h"

namespace rt::render {
namespace {

bool cutOff(const GameObject& o, const Rect& canvas) {
    if (!o.activeSelf()) return false;
    if (auto* layout = o.getComponent<RectTransform>()) {
        const bool content = o.getComponent<Button>() || o.getComponent<Text>();
        // A label's box may reach a little past the edge beyond its letters: only a button or label
        // whose middle is off the screen is cut off.
        const Rect r = layout->rect();
        const float middle = r.y + r.height / 2;
        if (content && (middle < canvas.y || middle > canvas.y + canvas.height)) return true;
    }
    for (size_t i = 0; i < o.childCount(); ++i)
        if (cutOff(o.child(i), canvas)) return true;
    return false;
}

} // namespace

bool interfaceCutOff(const World& world) {
    const Rect canvas = world.screen().canvas();
    for (const GameObject* root : world.roots())
        if (cutOff(*root, canvas)) return true;
    return false;
}

void addFitHint(const World& world, UiBatch& out) {
    if (!interfaceCutOff(world)) return;
    const Rect safe = world.screen().safeArea();
    const Rect box{safe.x + safe.width / 2 - 520, safe.y + safe.height / 2 - 90, 1040, 180};
    out.addShape(box, {0.08f, 0.1f, 0.18f, 0.94f}, UiShape::Box, 40);
    addText(out, "Turn the phone upright (or make the window taller) to see all of this", box, 40,
            TextAlignment::Center, {1, 1, 1, 1});
}

} // namespace rt::render
