/*
 * Recolours the body meshes each frame from the skin choice in the store, falling back on the
 * colours saved by start().
 */
#include "rewards/CharacterSkin.h"

#include "flow/PrefKeys.h"
#include "platform/core/registry.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/mesh_renderer.h"

RT_CLASS(CharacterSkin) {
    cls.field("renderers", &CharacterSkin::renderers);
    cls.field("skinColors", &CharacterSkin::skinColors);
}

void CharacterSkin::start() {
    ownColors_.clear();
    for (const auto& renderer : renderers) ownColors_.push_back(renderer->color);
}

void CharacterSkin::update() {
    const rt::Prefs& store = rt::prefs();
    const int item = store.getInt(prefKeys::Image);
    // The range test comes first because `item` later indexes `skinColors`; an item must also be
    // both bought and in use.
    const bool worn = item >= 0 && static_cast<size_t>(item) < skinColors.size() &&
                      store.getInt(prefKeys::buttonKey(item)) != 0 &&
                      store.getInt(prefKeys::useKey(item)) == 1;
    // Bounded by both lists, so nothing is indexed before start() has saved the colours.
    for (size_t r = 0; r < renderers.size() && r < ownColors_.size(); ++r)
        renderers[r]->color = worn ? skinColors[static_cast<size_t>(item)] : ownColors_[r];
}
