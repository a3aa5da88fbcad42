// Checked handles to scene objects and components: an index and a generation, never a raw pointer
// that can dangle. Reading an unset or destroyed handle raises MissingReference, which the engine
// catches around every callback (see errors.h).
#pragma once

#include <cstdint>

#include "platform/core/errors.h"

namespace rt {

// Zero generation is null.
struct Id {
    uint32_t index = 0;
    uint32_t generation = 0;
    constexpr bool null() const { return generation == 0; }
    constexpr bool operator==(const Id&) const = default;
};

class GameObject;
class Component;

// Resolves ids through the running engine's world. Defined in world.cpp.
GameObject* resolveObject(Id id);
Component* resolveComponent(Id id);
const char* describeMissing(Id id);

template <class T> class Ref;

// A handle to a scene object.
template <> class Ref<GameObject> {
public:
    Ref() = default;
    explicit Ref(Id id) : id_(id) {}
    Ref(const GameObject* object);

    GameObject* get() const { return resolveObject(id_); }
    GameObject& operator*() const { return checked(); }
    GameObject* operator->() const { return &checked(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    Id id() const { return id_; }
    void reset() { id_ = {}; }

private:
    GameObject& checked() const {
        GameObject* o = get();
        if (!o) throw MissingReference(describeMissing(id_));
        return *o;
    }
    Id id_{};
};

using ObjectRef = Ref<GameObject>;

// A handle to a component of type T (a Component subclass).
template <class T> class Ref {
public:
    Ref() = default;
    explicit Ref(Id id) : id_(id) {}
    Ref(const T* component);

    T* get() const { return static_cast<T*>(resolveComponent(id_)); }
    T& operator*() const { return checked(); }
    T* operator->() const { return &checked(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    Id id() const { return id_; }
    void reset() { id_ = {}; }

private:
    T& checked() const {
        T* c = get();
        if (!c) throw MissingReference(describeMissing(id_));
        return *c;
    }
    Id id_{};
};

} // namespace rt
