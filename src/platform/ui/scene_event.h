// Runs bindings (binding.h) when something happens to its object: each time the object is shown
// (becomes active in the hierarchy, the first time included), when a collision with it begins, and
// when a collider enters it as a trigger. `otherTag`, when set, limits the contact and trigger
// bindings to other objects carrying that tag.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/binding.h"

namespace rt {

class SceneEvent : public Component {
public:
    std::vector<ButtonBinding> onShown;
    std::vector<ButtonBinding> onContact;
    std::vector<ButtonBinding> onTrigger;
    std::string otherTag;

    void onEnable() override;
    void onCollisionEnter(GameObject& other) override;
    void onTriggerEnter(GameObject& other) override;

private:
    bool accepts(const GameObject& other) const { return otherTag.empty() || other.compareTag(otherTag); }
};

} // namespace rt
