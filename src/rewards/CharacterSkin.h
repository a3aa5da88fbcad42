// Dresses the player's character in the skin in use in the skin shop: while a bought item is in use,
// the character's body meshes take that item's colour; with none in use they keep their own.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace rt {
class MeshRenderer;
} // namespace rt

class CharacterSkin : public rt::Component {
public:
    std::vector<rt::Ref<rt::MeshRenderer>> renderers; // the body meshes that wear the skin
    std::vector<rt::Color> skinColors;                // by skin shop item index

    void start() override;
    // Follows the store every frame, so a skin bought or put in use shows at once.
    void update() override;

private:
    std::vector<rt::Color> ownColors_; // the meshes' colours from the scene
};
