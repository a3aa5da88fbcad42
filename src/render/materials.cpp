/*
 * Turns a material's name into a colour and a shading mode by searching it for known words.
 * lookFor walks kColours in order and takes the first word that contains finds, then sets the
 * shading by separate searches and multiplies the colour by the tint. Colour and shading are
 * therefore matched independently.
 */
#include "render/materials.h"

#include <cctype>

namespace rt::render {
namespace {

struct Named {
    std::string_view word;
    Color color;
};

// The game's own materials first, then colour words; longer words before their parts, so "darkblue"
// wins over "blue".
constexpr Named kColours[] = {
    {"opponentskin", {0.9f, 0.3f, 0.25f, 1}}, {"throwerskin", {0.3f, 0.75f, 0.4f, 1}},
    {"playerskin", {0.25f, 0.5f, 0.95f, 1}},  {"aimactive", {1.0f, 0.85f, 0.2f, 1}},
    {"aimidle", {1.0f, 1.0f, 1.0f, 0.6f}},    {"obstacle", {0.95f, 0.45f, 0.15f, 1}},
    {"platform", {0.55f, 0.45f, 0.85f, 1}},   {"botball", {1.0f, 0.6f, 0.15f, 1}},
    {"finish", {0.98f, 0.85f, 0.25f, 1}},     {"target", {0.92f, 0.3f, 0.3f, 1}},
    {"ground", {0.5f, 0.8f, 0.45f, 1}},       {"stand", {0.62f, 0.64f, 0.7f, 1}},
    {"gate", {0.75f, 0.35f, 0.8f, 1}},        {"rope", {0.85f, 0.75f, 0.5f, 1}},
    {"host", {0.6f, 0.35f, 0.75f, 1}},        {"ball", {0.95f, 0.25f, 0.3f, 1}},
    {"fan", {0.95f, 0.7f, 0.35f, 1}},         {"darkgreen", {0.13f, 0.45f, 0.2f, 1}},
    {"darkblue", {0.12f, 0.2f, 0.55f, 1}},    {"lightblue", {0.55f, 0.8f, 1.0f, 1}},
    {"darkgray", {0.3f, 0.3f, 0.33f, 1}},     {"darkgrey", {0.3f, 0.3f, 0.33f, 1}},
    {"yellow", {1.0f, 0.85f, 0.2f, 1}},       {"orange", {1.0f, 0.55f, 0.15f, 1}},
    {"purple", {0.6f, 0.3f, 0.85f, 1}},       {"silver", {0.75f, 0.77f, 0.8f, 1}},
    {"water", {0.2f, 0.55f, 0.9f, 0.8f}},     {"green", {0.3f, 0.75f, 0.3f, 1}},
    {"black", {0.08f, 0.08f, 0.1f, 1}},       {"white", {0.95f, 0.95f, 0.95f, 1}},
    {"brown", {0.55f, 0.36f, 0.2f, 1}},       {"grass", {0.42f, 0.78f, 0.35f, 1}},
    {"stone", {0.6f, 0.6f, 0.62f, 1}},        {"wood", {0.7f, 0.5f, 0.3f, 1}},
    {"gold", {1.0f, 0.78f, 0.2f, 1}},         {"skin", {1.0f, 0.8f, 0.65f, 1}},
    {"pink", {1.0f, 0.5f, 0.7f, 1}},          {"gray", {0.55f, 0.55f, 0.58f, 1}},
    {"grey", {0.55f, 0.55f, 0.58f, 1}},       {"blue", {0.25f, 0.45f, 0.95f, 1}},
    {"sand", {0.93f, 0.82f, 0.6f, 1}},        {"red", {0.9f, 0.22f, 0.2f, 1}},
};

// Case-blind search without a lowered copy: the renderer asks once per drawn object per frame.
bool contains(std::string_view text, std::string_view word) {
    if (word.size() > text.size()) return false;
    // Only `text` is lowered, so a word must be lowercase to match. Each start i counts afresh, so
    // a partial match costs nothing but time.
    for (size_t i = 0; i + word.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < word.size() && std::tolower(static_cast<unsigned char>(text[i + k])) == word[k]) ++k;
        if (k == word.size()) return true;
    }
    return false;
}

} // namespace

Look lookFor(std::string_view material, Color tint) {
    Look look;
    // A name with no known word stays white, so the tint alone gives its colour.
    look.color = {1, 1, 1, 1};
    for (const Named& n : kColours)
        if (contains(material, n.word)) {
            // Table order decides, not the order in the name: "RedBall" meets "ball" before "red"
            // and gets the ball's colour.
            look.color = n.color;
            break;
        }
    if (contains(material, "water")) look.shading = Shading::Water;
    // Checked after water, so a name with both words ends up unlit yet keeps the colour found
    // above.
    if (contains(material, "unlit")) look.shading = Shading::Unlit;
    // Alpha multiplies too: water's 0.8 under a tint of alpha 0.5 gives 0.4.
    look.color = {look.color.r * tint.r, look.color.g * tint.g, look.color.b * tint.b, look.color.a * tint.a};
    return look;
}

} // namespace rt::render
