#include "render/ui_collect.h"

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "render/ad_overlay.h"
#include "render/notice_overlay.h"
#include "render/text_layout.h"

namespace rt::render {
namespace {

Color faded(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

Rect shrunk(const Rect& r, float by) {
    float dx = r.width * by * 0.5f, dy = r.height * by * 0.5f;
    return {r.x + dx, r.y + dy, r.width - 2 * dx, r.height - 2 * dy};
}

void drawObject(const GameObject& o, float alpha, const PointerState& pointer, UiBatch& out) {
    auto* layout = o.getComponent<RectTransform>();
    if (!layout || alpha <= 0) return;
    Rect r = layout->rect();
    float tone = 1;
    if (auto* b = o.getComponent<Button>(); b && b->isActiveAndEnabled()) {
        if (!b->interactable) {
            alpha *= 0.5f;
        } else if (pointer.held && r.contains(pointer.position)) {
            tone = 0.78f;
            r = shrunk(r, 0.04f);
        }
    }
    if (auto* image = o.getComponent<Image>(); image && image->enabled()) {
        Color c = faded({image->color.r * tone, image->color.g * tone, image->color.b * tone, image->color.a},
                        alpha);
        float radius = 0;
        UiShape shape = shapeForSprite(image->sprite.name, radius, r);
        Rect shown = r;
        if (image->type == ImageType::Filled) shown.width *= image->fillAmount();
        out.addShape(shown, c, shape, radius);
    }
    if (auto* slider = o.getComponent<Slider>(); slider && slider->enabled()) {
        float radius = r.height * 0.5f;
        out.addShape(r, faded(slider->backgroundColor, alpha), UiShape::Box, radius);
        Rect fill = r;
        fill.width *= slider->normalizedValue();
        // A sliver narrower than its rounded ends would draw as a dot; it grows from the left end.
        if (fill.width > 1)
            out.addShape(fill, faded(slider->fillColor, alpha), UiShape::Box,
                         std::min(radius, fill.width * 0.5f));
    }
    if (auto* text = o.getComponent<Text>(); text && text->enabled())
        addText(out, text->text, r, static_cast<float>(text->fontSize), text->alignment,
                faded(text->color, alpha));
}

void walk(const GameObject& o, float alpha, const PointerState& pointer, UiBatch& out) {
    if (!o.activeSelf()) return;
    if (auto* group = o.getComponent<CanvasGroup>(); group && group->enabled()) alpha *= group->alpha();
    drawObject(o, alpha, pointer, out);
    for (size_t i = 0; i < o.childCount(); ++i) walk(o.child(i), alpha, pointer, out);
}

} // namespace

void collectUi(const World& world, const PointerState& pointer, UiBatch& out) {
    out.clear();
    for (const GameObject* root : world.roots()) walk(*root, 1, pointer, out);
    addAdverts(out);
    addNotice(out);
}

} // namespace rt::render
