/*
 * Walks the object tree depth first and appends each visible object's image, slider and text to
 * the batch, in that order. Position in the batch is the stacking order, so parents lie under
 * their children and the overlays added at the end lie on top. Opacity travels down as a value
 * parameter: canvas groups multiply it for their whole subtree, while a button's own fade and
 * pressed look stay with that object.
 */
#include "render/ui_collect.h"

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite_sheet.h"
#include "platform/ui/text_label.h"
#include "render/ad_overlay.h"
#include "render/fit_hint.h"
#include "render/notice_overlay.h"
#include "render/picture_atlas.h"
#include "render/text_layout.h"

namespace rt::render {
namespace {

Color faded(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// `by` is the share of each dimension removed, split between both sides so the centre stays put:
// 0.04 turns a width of 100 into 96, moved right by 2.
Rect shrunk(const Rect& r, float by) {
    float dx = r.width * by * 0.5f, dy = r.height * by * 0.5f;
    return {r.x + dx, r.y + dy, r.width - 2 * dx, r.height - 2 * dy};
}

// An image's sprite as the scene's sheet gives it; without a sheet, by the word its name mentions.
void addImage(const Image& image, Rect r, Color c, const SpriteSheet* sheet, UiBatch& out) {
    // Narrowing comes first, so the left edge stays fixed and any corner rounding is worked out
    // from the filled part; a fill of 0 leaves an empty rectangle, which the batch drops.
    if (image.type == ImageType::Filled) r.width *= image.fillAmount();
    const std::string& name = image.sprite.name;
    if (!sheet || name.empty()) {
        float radius = 0;
        UiShape shape = shapeForSprite(name, radius, r);
        out.addShape(r, c, shape, radius);
        return;
    }
    const SpriteEntry* entry = sheet->find(name);
    if (!entry) return; // the scene's load has warned of it
    if (entry->picture()) {
        float u0, vTop, u1, vBottom;
        if (PictureAtlas::tileUv(sheet->pictureIndex(*entry), u0, vTop, u1, vBottom))
            out.addPicture(r, c, u0, vTop, u1, vBottom);
        return;
    }
    // Indexed by the entry's draw value, so the order must follow SpriteDraw. Two values map to a
    // box, but only SpriteDraw::Box gets rounded corners.
    constexpr UiShape kShapes[] = {UiShape::Box, UiShape::Box,   UiShape::Coin, UiShape::Heart,
                                   UiShape::Key, UiShape::Chest, UiShape::Ball, UiShape::Circle};
    const auto draw = static_cast<size_t>(entry->draw);
    out.addShape(r, c, kShapes[draw], entry->draw == SpriteDraw::Box ? cornerRadiusFor(r) : 0);
}

void drawObject(const GameObject& o, float alpha, const PointerState& pointer, const SpriteSheet* sheet,
                UiBatch& out) {
    auto* layout = o.getComponent<RectTransform>();
    if (!layout || alpha <= 0) return;
    Rect r = layout->rect();
    float tone = 1;
    if (auto* b = o.getComponent<Button>(); b && b->isActiveAndEnabled()) {
        // Tested before the pointer, so a button that cannot be pressed never takes the pressed
        // look.
        if (!b->interactable) {
            alpha *= 0.5f;
        } else if (pointer.held && r.contains(pointer.position)) {
            // Darkens the image's colour only; the smaller rectangle also serves the slider and
            // text below, though the font size is unchanged.
            tone = 0.78f;
            r = shrunk(r, 0.04f);
        }
    }
    if (auto* image = o.getComponent<Image>(); image && image->enabled()) {
        Color c = faded({image->color.r * tone, image->color.g * tone, image->color.b * tone, image->color.a},
                        alpha);
        addImage(*image, r, c, sheet, out);
    }
    if (auto* slider = o.getComponent<Slider>(); slider && slider->enabled()) {
        float radius = r.height * 0.5f;
        out.addShape(r, faded(slider->backgroundColor, alpha), UiShape::Box, radius);
        Rect fill = r;
        // The fill keeps the left edge: at 0.25 a slider 200 wide is filled for 50.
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

void walk(const GameObject& o, float alpha, const PointerState& pointer, const SpriteSheet* sheet,
          UiBatch& out) {
    // An inactive object hides its whole subtree, whereas one without a RectTransform merely draws
    // nothing and its children are still visited.
    if (!o.activeSelf()) return;
    // Nested groups multiply: 0.5 inside 0.5 gives 0.25. `alpha` is this call's copy, so siblings
    // are unaffected.
    if (auto* group = o.getComponent<CanvasGroup>(); group && group->enabled()) alpha *= group->alpha();
    drawObject(o, alpha, pointer, sheet, out);
    for (size_t i = 0; i < o.childCount(); ++i) walk(o.child(i), alpha, pointer, sheet, out);
}

} // namespace

void collectUi(const World& world, const PointerState& pointer, UiBatch& out) {
    out.clear();
    // May be null, in which case addImage picks shapes from sprite names.
    const SpriteSheet* sheet = world.findObjectOfType<SpriteSheet>();
    for (const GameObject* root : world.roots()) walk(*root, 1, pointer, sheet, out);
    addFitHint(world, out);
    addAdverts(out, world.screen());
    addNotice(out);
}

} // namespace rt::render
