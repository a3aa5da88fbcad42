// The solid or trigger volumes of objects: boxes, spheres and capsules, sized in the object's own
// units (the object's scale and rotation apply).
#pragma once

#include <array>
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/shape.h"

namespace rt {

class Rigidbody;

class Collider : public Component {
public:
    bool isTrigger = false;
    // Ray casts pass through it (a marker volume such as a finish line); contacts are not affected.
    bool ignoreRaycast = false;
    Vec3 center{}; // in the object's own axes

    void awake() override;

    // The volume in world space, as it stands now.
    virtual Shape worldShape() const = 0;
    // Every field the volume is made from besides the object's placement: while these and the
    // placements stay the same, so does worldShape().
    using ShapeInputs = std::array<float, 8>;
    virtual ShapeInputs shapeInputs() const = 0;
    // The body this collider belongs to: on its object or the nearest up the hierarchy; null if static.
    Rigidbody* attachedRigidbody() const;

private:
    friend class PhysicsScene;
    friend struct StepCollider;
    // The order in which the physics met it: pairs and their events are sorted by it. A copy of the
    // component is met anew.
    struct Order {
        Order() = default;
        Order(const Order&) {}
        Order& operator=(const Order&) { return *this; }
        uint64_t value = 0;
    } order_;
    // The body found last and when: the search runs for every collider every step, while bodies are
    // added, removed or re-parented only now and then. A copy searches anew.
    struct BodyCache {
        BodyCache() = default;
        BodyCache(const BodyCache&) {}
        BodyCache& operator=(const BodyCache&) { return *this; }
        Rigidbody* body = nullptr;
        uint64_t stamp = 0;
    };
    mutable BodyCache body_;
};

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};
    Shape worldShape() const override;
    ShapeInputs shapeInputs() const override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    Shape worldShape() const override;
    ShapeInputs shapeInputs() const override;
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;  // end to end, caps included
    int direction = 1; // axis of the object it lies along: 0 x, 1 y, 2 z
    Shape worldShape() const override;
    ShapeInputs shapeInputs() const override;
};

} // namespace rt
