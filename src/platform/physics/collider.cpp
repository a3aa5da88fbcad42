/*
 * Turns collider fields and their object's placement into world-space shapes. A box comes out as a
 * centre, a rotation and half sizes; spheres and capsules share the round kind, a core from a to b
 * with a radius around it. shapeInputs() gives the same fields as plain numbers, so a field that
 * worldShape() starts to read must be added there too, or a change to it would not show.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace rt {

RT_CLASS(BoxCollider) {
    cls.field("isTrigger", &BoxCollider::isTrigger);
    cls.field("ignoreRaycast", &BoxCollider::ignoreRaycast);
    cls.field("center", &BoxCollider::center);
    cls.field("size", &BoxCollider::size);
}

RT_CLASS(SphereCollider) {
    cls.field("isTrigger", &SphereCollider::isTrigger);
    cls.field("ignoreRaycast", &SphereCollider::ignoreRaycast);
    cls.field("center", &SphereCollider::center);
    cls.field("radius", &SphereCollider::radius);
}

RT_CLASS(CapsuleCollider) {
    cls.field("isTrigger", &CapsuleCollider::isTrigger);
    cls.field("ignoreRaycast", &CapsuleCollider::ignoreRaycast);
    cls.field("center", &CapsuleCollider::center);
    cls.field("radius", &CapsuleCollider::radius);
    cls.field("height", &CapsuleCollider::height);
    cls.field("direction", &CapsuleCollider::direction);
}

// With no current physics system this does nothing, and the collider is not added later from here.
void Collider::awake() {
    if (PhysicsSystem* physics = PhysicsSystem::current()) physics->add(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The search result holds while the stamp equals the epoch. A null result is kept as well, so
    // a static collider does not climb the hierarchy again until the epoch moves.
    uint64_t now = GameObject::attachmentEpoch();
    if (body_.stamp != now) {
        body_.body = gameObject().getComponentInParent<Rigidbody>();
        body_.stamp = now;
    }
    return body_.body;
}

namespace {

float largest(Vec3 v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

} // namespace

Shape BoxCollider::worldShape() const {
    const GameObject& o = gameObject();
    Vec3 s = o.lossyScale();
    Shape shape;
    shape.kind = Shape::Box;
    shape.rotation = o.rotation();
    shape.a = shape.b = o.transformPoint(center);
    // Half sizes stay non-negative under mirrored scale: size 2 at scale -3 gives 3.
    shape.half = {std::abs(size.x * s.x) / 2, std::abs(size.y * s.y) / 2, std::abs(size.z * s.z) / 2};
    return shape;
}

Shape SphereCollider::worldShape() const {
    const GameObject& o = gameObject();
    Shape shape;
    shape.kind = Shape::Round;
    shape.rotation = o.rotation();
    shape.a = shape.b = o.transformPoint(center);
    // A sphere stays round under uneven scale by taking the largest factor: radius 0.5 at scale
    // (1, -4, 2) gives 2.
    shape.radius = std::abs(radius) * largest(o.lossyScale());
    return shape;
}

Shape CapsuleCollider::worldShape() const {
    const GameObject& o = gameObject();
    Vec3 s = o.lossyScale();
    int axis = std::clamp(direction, 0, 2);
    float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
    float across = axis == 0   ? std::max(std::abs(s.y), std::abs(s.z))
                   : axis == 1 ? std::max(std::abs(s.x), std::abs(s.z))
                               : std::max(std::abs(s.x), std::abs(s.y));
    Shape shape;
    shape.kind = Shape::Round;
    shape.rotation = o.rotation();
    shape.radius = std::abs(radius) * across;
    // The height includes both caps, so the core is shorter by a radius at each end: height 2 and
    // radius 0.5 at scale 1 leave 0.5 each way. A capsule no taller than it is wide gets 0 and
    // becomes a sphere.
    float halfSegment = std::max(0.0f, std::abs(height * along) / 2 - shape.radius);
    Vec3 dir = axis == 0 ? Vec3{1, 0, 0} : axis == 1 ? Vec3{0, 1, 0} : Vec3{0, 0, 1};
    Vec3 c = o.transformPoint(center);
    Vec3 d = o.rotation() * dir * halfSegment;
    shape.a = c - d;
    shape.b = c + d;
    return shape;
}

Collider::ShapeInputs BoxCollider::shapeInputs() const {
    return {center.x, center.y, center.z, size.x, size.y, size.z, 0, 0};
}

Collider::ShapeInputs SphereCollider::shapeInputs() const {
    return {center.x, center.y, center.z, radius, 0, 0, 0, 0};
}

Collider::ShapeInputs CapsuleCollider::shapeInputs() const {
    // Clamped as in worldShape(), so directions 2 and 5, which give the same capsule, also give
    // equal inputs.
    return {center.x, center.y, center.z, radius, height, static_cast<float>(std::clamp(direction, 0, 2)),
            0,        0};
}

} // namespace rt
