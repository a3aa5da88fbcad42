// The base of every behaviour component. The engine calls the hooks below in the order of one frame
// (engine.h); a hook that raises ScriptError or any std::exception ends that call only: the engine logs
// one line naming the class and the hook and calls the component again next time.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace rt {

struct ClassInfo;
struct Value;

class Component {
public:
    Component() = default;
    // Copies are what template instantiation makes: the fields come along, the identity does not.
    Component(const Component&) : Component() {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // When the component's object is first active in the hierarchy.
    virtual void awake() {}
    // Once, on the first frame after waking.
    virtual void start() {}
    // Every frame.
    virtual void update() {}
    // Every fixed physics step, before the world steps.
    virtual void fixedUpdate() {}
    // Contacts, delivered after the physics step. `other` follows the engine's other-object rule.
    virtual void onTriggerEnter(GameObject& other) { (void)other; }
    virtual void onTriggerExit(GameObject& other) { (void)other; }
    virtual void onCollisionEnter(GameObject& other) { (void)other; }
    virtual void onCollisionExit(GameObject& other) { (void)other; }
    // Each time the object becomes active in the hierarchy (after awake the first time).
    virtual void onEnable() {}

    Id id() const { return id_; }
    GameObject& gameObject() const { return *object_; }
    const ClassInfo& classInfo() const { return *class_; }
    const std::string& className() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

    template <class T> T* getComponent() const { return object_->getComponent<T>(); }

    // Delayed routines owned by this component; the first step has already run inside the call that
    // made `routine`. They stop when this object is destroyed or hidden.
    void startRoutine(Routine routine);
    void stopAllRoutines();
    // Calls the registered operation `op` of this component after `delaySeconds` of scaled time.
    void invoke(std::string_view op, float delaySeconds);
    // Calls the registered operation `op` at once; false (and a logged warning) when there is none.
    bool call(std::string_view op, const Value* argument = nullptr);

private:
    friend class World;
    friend class Engine;
    Id id_{};
    GameObject* object_ = nullptr;
    const ClassInfo* class_ = nullptr;
    uint64_t serial_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
};

template <class T> Ref<T>::Ref(const T* component) : id_(component ? component->id() : Id{}) {}

} // namespace rt
