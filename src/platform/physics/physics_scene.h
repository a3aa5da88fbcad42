// Inside the physics step (game code includes physics.h): the colliders and bodies of the scene the
// physics knows of, in the order it met them, and each collider's world shape, kept while neither
// its object's placement nor its own fields change.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shape.h"

namespace rt {

// The component behind a handle, looked up in the world being stepped.
template <class T> T* resolve(const World& world, const Ref<T>& ref) {
    return static_cast<T*>(world.component(ref.id()));
}

// Active in the hierarchy already leaves out the trees kept as templates.
inline bool inScene(const Component& c) { return c.isActiveAndEnabled(); }

// The largest of the coordinates' sizes. Taken by value, as std::max's references keep the
// compiler from a plain maximum here, in the rays' and the step's every box; the same result.
inline float maxAbs(Vec3 v) {
    auto larger = [](float a, float b) { return a < b ? b : a; };
    return larger(larger(std::abs(v.x), std::abs(v.y)), std::abs(v.z));
}

// `box` grown by more than rounding could account for at its distance from the origin: rays skip
// colliders whose padded box their own padded box misses.
inline Bounds paddedForRays(Bounds box) {
    constexpr float kRayCullPad = 0.01f;
    constexpr float kRayCullScale = 1e-4f;
    float lo = maxAbs(box.lo), hi = maxAbs(box.hi);
    float extent = lo < hi ? hi : lo;
    Vec3 pad = Vec3::one() * (kRayCullPad + kRayCullScale * extent);
    return {box.lo - pad, box.hi + pad};
}

struct CachedShape {
    uint64_t placement = 0; // the object's placement version it was made from; 0 before it is made
    Collider::ShapeInputs inputs{};
    Shape shape;
    BoxAxes axes{};        // a box's
    uint64_t made = 0;     // when the shape last changed
    bool standing = false; // kept by the rays as standing still
    Bounds box{};          // just around the shape
    Bounds bounds{};       // a little larger than the shape, for culling rays
};

class PhysicsScene {
public:
    // Colliders and bodies announce themselves when they wake; before the first refresh the scan
    // finds every one woken so far.
    void add(Collider& collider);
    void add(Rigidbody& body);
    // Scans the world the first time, then lets go of the colliders and bodies that are gone: only
    // when a component was removed somewhere since the last time.
    void refresh(World& world) {
        // Asked before every ray: most often nothing was added or removed since.
        if (scanned_ && refreshedAt_ == GameObject::attachmentEpoch()) return;
        rescan(world);
    }
    // Grows whenever a collider is added or let go of.
    uint64_t membership() const { return membership_; }
    // The world shape of colliders()[i].
    const Shape& shapeOf(size_t i, const Collider& c);
    const CachedShape& cached(size_t i) const { return shapes_[i]; }
    const std::vector<Ref<Collider>>& colliders() const { return colliders_; }
    // Every shape made from now on is stamped this or later.
    uint64_t nextShape() const { return nextShape_; }
    // Whether the rays keep colliders()[i] as standing still: a new shape made for one that they do
    // is counted.
    void keepStanding(size_t i, bool standing) { shapes_[i].standing = standing; }
    uint64_t standingShapesMade() const { return standingMade_; }
    const std::vector<Ref<Rigidbody>>& bodies() const { return bodies_; }
    void clear();

private:
    void rescan(World& world);
    std::vector<Ref<Collider>> colliders_;
    std::vector<CachedShape> shapes_; // parallel to colliders_
    std::vector<Ref<Rigidbody>> bodies_;
    bool scanned_ = false;
    uint64_t refreshedAt_ = 0; // the attachment epoch then
    uint64_t membership_ = 0;
    uint64_t nextOrder_ = 1;
    uint64_t nextShape_ = 1;
    uint64_t standingMade_ = 0;
};

} // namespace rt
