// A scene object: name, tag, active flag, a transform in its parent's space, children and components.
// Objects are owned by the World; code holds them through ObjectRef handles.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace rt {

class World;

enum class Space { Self, World };

class GameObject {
public:
    GameObject(World& world, Id id, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    Id id() const { return id_; }
    ObjectRef ref() const { return ObjectRef(id_); }
    World& world() const { return *world_; }
    // Creation order across the world; tag search and update order follow it.
    uint64_t serial() const { return serial_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const {
        refreshHierarchy();
        return chainActive_ && !inTemplate_;
    }
    // Showing an object wakes the components below it that have not woken yet; hiding it stops
    // the delayed routines of every component below it.
    void setActive(bool active);
    bool destroyed() const { return destroyPending_; }
    // Part of a level template kept for instantiation, not of the running scene.
    bool isTemplate() const;

    // Transform, local to the parent.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { place(localPosition_, p); }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) { place(localRotation_, q.normalized()); }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 e) { place(localRotation_, Quat::euler(e)); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { place(localScale_, s); }
    // Grows whenever this object or one of its ancestors is moved, turned, scaled or given another
    // parent: a value derived from the world placement and stamped with it is right while it is
    // unchanged.
    uint64_t placementVersion() const { return placement().version; }
    // Grows whenever a component is added or removed anywhere, or an object is given another parent:
    // a component found up or down the hierarchy and stamped with it is still the one found.
    static uint64_t attachmentEpoch() { return attachmentEpoch_; }
    // This object's own transform version, without its parents': raised when it is moved, turned,
    // scaled or given another parent. The newest anywhere stands still while nothing moves.
    uint64_t ownTransformVersion() const { return transformVersion_; }
    static uint64_t newestTransformVersion() { return transformCounter_; }
    // A cache over a few objects that seldom move marks them once: while the count of their moves
    // stands still, none of them has moved (marked objects stay marked).
    void watchTransform() const { watched_ = true; }
    static uint64_t watchedMoves() { return watchedMoves_; }

    // Transform in world space.
    Vec3 position() const { return placement().position; }
    void setPosition(Vec3 p);
    Quat rotation() const { return placement().rotation; }
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }
    Vec3 lossyScale() const { return placement().scale; }
    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    // Moves by `delta` in the object's own axes (Self) or in world axes.
    void translate(Vec3 delta, Space space = Space::Self);
    // Turns by Euler angles in degrees about the object's own axes (Self) or world axes.
    void rotate(Vec3 euler, Space space = Space::Self);
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }

    // Hierarchy.
    GameObject* parent() const;
    // With keepWorld the object keeps its world placement; otherwise its local values stay.
    void setParent(GameObject* parent, bool keepWorld = true);
    size_t childCount() const { return children_.size(); }
    GameObject& child(size_t index) const;
    // A direct child by name, or a path of names separated by '/'. Null when not found.
    GameObject* find(std::string_view path) const;
    bool isDescendantOf(const GameObject& ancestor) const;
    // Path of names from the scene root, separated by '/'.
    std::string path() const;

    // Components.
    template <class T, class... Args> T& addComponent(Args&&... args); // defined in world_inl.h
    template <class T> T* getComponent() const;
    template <class T> T* getComponentInParent() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    Component* getComponent(std::string_view className) const;
    const std::vector<Component*>& components() const { return components_; }

private:
    friend class World;
    void collectChildren(std::vector<const GameObject*>& out, bool includeInactive) const;
    // Activity and template membership are asked for every component every frame; the answers are
    // kept until anything that could change them happens anywhere (showing or hiding an object,
    // moving it to another parent, making or dropping a template).
    static void hierarchyChanged() { ++hierarchyEpoch_; }
    static void attachmentsChanged() { ++attachmentEpoch_; }
    void transformChanged() {
        transformVersion_ = ++transformCounter_;
        watchedMoves_ += watched_;
    }
    // Code sets many transforms every frame to what they already are (an obstacle at the end of its
    // run, a follower whose target stood still): those are not changes, and caches keyed on the
    // versions stay good. Compared bit for bit, so a value that only compares equal (-0 for 0) is
    // still a change.
    template <class T> void place(T& field, const T& value) {
        if (std::memcmp(&field, &value, sizeof value) == 0) return;
        field = value;
        transformChanged();
    }
    void refreshHierarchy() const {
        if (hierarchyStamp_ != hierarchyEpoch_) rebuildHierarchy();
    }
    void rebuildHierarchy() const;
    // The world placement, worked out again only when this object's placement version has moved:
    // positions and turns are read many times a frame and most objects stand still.
    struct Placement {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
        uint64_t version = 0; // the placement version these values belong to
        uint64_t own = 0;     // this object's transform version then
        uint64_t above = 0;   // the parent's placement version then; 0 without a parent
        uint64_t seen = 0;    // the newest transform version anywhere when they were last known right
    };
    // Nothing anywhere has moved since the values were last known right: the common case between
    // two moves, answered without walking up the chain.
    const Placement& placement() const {
        return placed_.seen == transformCounter_ ? placed_ : checkPlacement();
    }
    const Placement& checkPlacement() const;
    static inline uint64_t hierarchyEpoch_ = 1;
    static inline uint64_t transformCounter_ = 0;
    static inline uint64_t watchedMoves_ = 0;
    static inline uint64_t attachmentEpoch_ = 1;

    World* world_;
    Id id_;
    uint64_t serial_ = 0;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_ = Vec3::one();
    Id parent_{};
    std::vector<Id> children_;
    std::vector<Component*> components_; // owned by the World
    mutable uint64_t hierarchyStamp_ = 0;
    mutable Placement placed_;
    uint64_t transformVersion_ = ++transformCounter_; // when its own placement or parent last changed
    mutable bool chainActive_ = false;                // this object and every ancestor are active
    mutable bool inTemplate_ = false;
    mutable bool watched_ = false;
};

// The component of type T on `object`, which the caller cannot do without: when there is none this
// raises MissingReference ("WHAT of PATH"), which ends the calling callback with one logged line.
template <class T> T& required(const GameObject& object, const char* what);

} // namespace rt

#include "platform/core/object_inl.h"
