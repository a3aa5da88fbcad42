// How a material name looks. A scene names its materials freely; the renderer reads what it can:
//   - the game's materials ("Ground", "Target", "PlayerSkin" ...) and colour words in the name ("Red",
//     "darkBlue", "Grass" ...) give the base colour, else white;
//   - "Water" in the name shades the surface as rippling, see-through water;
//   - "Unlit" in the name (and every UI material) ignores the light.
// The renderer's own colour multiplies the base colour, so content can tint any material.
#pragma once

#include <string_view>

#include "platform/core/math.h"

namespace rt::render {

enum class Shading { Lit = 0, Water = 1, Unlit = 2 };
inline constexpr int kShadings = 3;

struct Look {
    Color color;
    Shading shading = Shading::Lit;
    bool transparent() const { return color.a < 0.999f || shading == Shading::Water; }
};

Look lookFor(std::string_view material, Color tint);

} // namespace rt::render
