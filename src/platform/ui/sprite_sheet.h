// The pictures a scene's images may name. A scene carries one SpriteSheet; each entry names a sprite
// and says how the renderer draws it: a flat shape (a plain or rounded box, or one of the drawn
// icons), or a small picture the renderer makes itself from a model or a figure in a material, as the
// scene's own renderers would draw them. The content loader warns about a sprite name the sheet does
// not hold, and the renderer draws nothing for it.
//
//   { "class": "SpriteSheet", "fields": { "sprites": [
//       { "name": "Panel", "draw": "rect" },
//       { "name": "Coin", "draw": "coin" },
//       { "name": "Skin2", "draw": "figure", "material": "PlayerSkin", "tint": [0.4, 0.9, 0.4, 1] },
//       { "name": "BallGold", "draw": "model", "mesh": "Sphere", "material": "Gold" } ] } }
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_traits.h"
#include "platform/core/math.h"

namespace rt {

enum class SpriteDraw { Rect, Box, Coin, Heart, Key, Chest, Ball, Circle, Figure, Model };

struct SpriteEntry {
    std::string name;
    SpriteDraw draw = SpriteDraw::Box;
    std::string mesh;     // a model's mesh ("Sphere", "Cube", ...)
    std::string material; // a model's or a figure's material, as a renderer names it
    Color tint{1, 1, 1, 1};
    std::string pose = "idle"; // a figure's pose

    // Drawn from a model or a figure rather than as a flat shape.
    bool picture() const { return draw == SpriteDraw::Figure || draw == SpriteDraw::Model; }
    bool operator==(const SpriteEntry&) const = default;
};

template <> struct FieldTraits<SpriteEntry> {
    static std::string kind() { return "spriteEntry"; }
    static Value get(const SpriteEntry& e);
    static void set(SpriteEntry& m, const Value& v); // raises FormatError
};

class SpriteSheet : public Component {
public:
    std::vector<SpriteEntry> sprites;

    // Null when the sheet has no sprite of that name.
    const SpriteEntry* find(std::string_view name) const;
    // The entry's place among the sheet's pictures (entries drawn from a model or a figure), in sheet
    // order; -1 for a flat one.
    int pictureIndex(const SpriteEntry& entry) const;
};

} // namespace rt
