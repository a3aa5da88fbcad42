// Template members of World and GameObject that need the registry; included at the end of world.h.
#pragma once

#include "platform/core/registry.h"

namespace rt {

template <class T> T& World::addComponent(GameObject& object) {
    return static_cast<T&>(addComponent(object, Registry::of<T>()));
}

template <class T, class... Args> T& GameObject::addComponent(Args&&...) {
    static_assert(sizeof...(Args) == 0, "components are default-constructed and filled through fields");
    return world_->addComponent<T>(*this);
}

template <class T> T* World::findObjectOfType() const {
    return static_cast<T*>(findComponent(Registry::of<T>(), false));
}

} // namespace rt
