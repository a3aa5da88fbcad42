/*
 * Turns rectangles into groups of six vertices, each vertex carrying what the fragment stage needs
 * to draw its shape without other per-quad state. The add methods drop anything empty or fully
 * transparent, then share addQuad, which appends in call order. shapeForSprite and cornerRadiusFor
 * choose the shape and rounding to pass to addShape.
 */
#include "render/ui_batch.h"

#include <algorithm>
#include <cctype>

namespace rt::render {
namespace {

// Only `text` is lowered, so `word` must be given in lower case.
bool mentions(std::string_view text, std::string_view word) {
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    return std::search(text.begin(), text.end(), word.begin(), word.end(),
                       [&](char a, char b) { return lower(a) == b; }) != text.end();
}

void addQuad(std::vector<UiVertex>& out, const Rect& r, Color color, UiShape shape, float radius, float u0,
             float v0, float u1, float v1) {
    // Local coordinates run from -half to +half: a 100 x 40 rectangle at (10, 20) has its lower
    // left corner at (10, 20) with local (-50, -20).
    float hw = r.width * 0.5f, hh = r.height * 0.5f;
    auto corner = [&](float sx, float sy, float u, float v) {
        out.push_back({r.x + hw + sx * hw, r.y + hh + sy * hh, sx * hw, sy * hh, color,
                       static_cast<float>(shape), hw, hh, radius, u, v});
    };
    // Atlas rows run top-down while the canvas runs bottom-up: the top edge takes v0.
    corner(-1, -1, u0, v1);
    corner(1, -1, u1, v1);
    corner(1, 1, u1, v0);
    corner(-1, -1, u0, v1);
    corner(1, 1, u1, v0);
    corner(-1, 1, u0, v0);
}

} // namespace

void UiBatch::addShape(const Rect& r, Color color, UiShape shape, float radius) {
    if (r.width <= 0 || r.height <= 0 || color.a <= 0) return;
    addQuad(vertices, r, color, shape, radius, 0, 0, 0, 0);
}

void UiBatch::addGlyph(const Rect& r, Color color, float u0, float v0, float u1, float v1) {
    if (r.width <= 0 || r.height <= 0 || color.a <= 0) return;
    addQuad(vertices, r, color, UiShape::Glyph, 0, u0, v0, u1, v1);
}

void UiBatch::addPicture(const Rect& r, Color color, float u0, float vTop, float u1, float vBottom) {
    if (r.width <= 0 || r.height <= 0 || color.a <= 0) return;
    addQuad(vertices, r, color, UiShape::Picture, 0, u0, vTop, u1, vBottom);
}

// A quarter of the shorter side, at most 28: 100 x 60 gives 15, while 200 x 160 would give 40 and
// is held to 28.
float cornerRadiusFor(const Rect& r) { return std::min(28.0f, std::min(r.width, r.height) * 0.25f); }

UiShape shapeForSprite(std::string_view sprite, float& cornerRadius, const Rect& r) {
    cornerRadius = 0;
    if (sprite.empty()) return UiShape::Box;
    const std::pair<std::string_view, UiShape> icons[] = {
        {"coin", UiShape::Coin},   {"heart", UiShape::Heart}, {"key", UiShape::Key},
        {"chest", UiShape::Chest}, {"ball", UiShape::Ball},   {"circle", UiShape::Circle}};
    // The first match in table order wins, wherever the word stands in the name: "chest_key" gives
    // the key, and "Football" the ball.
    for (const auto& [word, shape] : icons)
        if (mentions(sprite, word)) return shape;
    cornerRadius = cornerRadiusFor(r);
    return UiShape::Box;
}

} // namespace rt::render
