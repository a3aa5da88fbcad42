/*
 * Runs a SceneEvent's binding lists from the component's callbacks, passing the object's own path
 * with each run; otherTag filters contacts and triggers through accepts, while onShown runs
 * unfiltered.
 */
#include "platform/ui/scene_event.h"

#include "platform/core/registry.h"

namespace rt {

RT_CLASS(SceneEvent) {
    cls.field("onShown", &SceneEvent::onShown);
    cls.field("onContact", &SceneEvent::onContact);
    cls.field("onTrigger", &SceneEvent::onTrigger);
    cls.field("otherTag", &SceneEvent::otherTag);
}

void SceneEvent::onEnable() { runBindings(onShown, gameObject().path()); }

void SceneEvent::onCollisionEnter(GameObject& other) {
    if (accepts(other)) runBindings(onContact, gameObject().path());
}

void SceneEvent::onTriggerEnter(GameObject& other) {
    if (accepts(other)) runBindings(onTrigger, gameObject().path());
}

} // namespace rt
