// Template members of GameObject; included at the end of object.h.
#pragma once

namespace rt {

// Matches by dynamic_cast, so a component derived from T counts too; the first in the component
// list wins.
template <class T> T* GameObject::getComponent() const {
    for (Component* c : components_)
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

template <class T> T& required(const GameObject& object, const char* what) {
    T* component = object.getComponent<T>();
    if (!component) throw MissingReference(std::string(what) + " of " + object.path());
    return *component;
}

// The search starts at this object itself and ignores whether the objects on the way are active.
template <class T> T* GameObject::getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent())
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

// This object is searched first, then its subtree depth first. If it is switched off and
// includeInactive is false, the result is null.
template <class T> T* GameObject::getComponentInChildren(bool includeInactive) const {
    std::vector<const GameObject*> tree;
    collectChildren(tree, includeInactive);
    for (const GameObject* o : tree)
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<const GameObject*> tree;
    collectChildren(tree, includeInactive);
    std::vector<T*> out;
    // Unlike the single search, this takes several matches from one object.
    for (const GameObject* o : tree)
        for (Component* c : o->components_)
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

} // namespace rt
