/*
 * Animates a separate object, driven by age_. A collision with a listed tag places and shows that
 * object and sets age_ to 0; update() then advances size and alpha, and at the end hides it and
 * sets age_ to -1, which makes later updates return at once.
 */
#include "platform/scene/contact_flash.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/scene/mesh_renderer.h"

namespace rt {

RT_CLASS(ContactFlash) {
    cls.field("flash", &ContactFlash::flash);
    cls.field("tags", &ContactFlash::tags);
    cls.field("duration", &ContactFlash::duration);
    cls.field("startSize", &ContactFlash::startSize);
    cls.field("endSize", &ContactFlash::endSize);
}

void ContactFlash::onCollisionEnter(GameObject& other) {
    if (std::none_of(tags.begin(), tags.end(), [&](const std::string& t) { return other.compareTag(t); }))
        return;
    GameObject& shown = *flash;
    shown.setPosition(gameObject().position());
    shown.setActive(true);
    age_ = 0;
    // Applies the starting size and full alpha now, since the last flash left the object at its
    // end size with alpha 0.
    update();
}

void ContactFlash::update() {
    if (age_ < 0 || !flash) return;
    GameObject& shown = *flash;
    // With sizes 8 and 40, half the duration gives k = 0.5, size 24 and alpha 0.5. A duration of
    // zero or less ends the flash at once.
    float k = duration > 0 ? std::clamp(age_ / duration, 0.0f, 1.0f) : 1;
    shown.setLocalScale(Vec3::one() * (startSize + (endSize - startSize) * k));
    if (auto* look = shown.getComponent<MeshRenderer>()) look->color.a = 1 - k;
    if (k >= 1) {
        shown.setActive(false);
        age_ = -1;
        return;
    }
    age_ += deltaTime();
}

} // namespace rt
