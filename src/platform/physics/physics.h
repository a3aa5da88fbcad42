// The physics as game code sees it: bodies (rigidbody.h) and colliders (collider.h) on objects, moved
// by the engine's fixed step, which keeps solid colliders apart and tells components of trigger
// entries and collisions after each step; and ray casts against every collider.
//
// Contacts are delivered after the step, in this order: trigger entries, collision begins, collision
// ends, trigger exits; within each, by the order in which the colliders were met.
#pragma once

#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace rt {

inline constexpr Vec3 kGravity{0, -9.81f, 0};

struct RaycastHit {
    ObjectRef object; // the object carrying the hit collider's body, or the collider's own object
    Vec3 point{};
    Vec3 normal{};
    float distance = 0;
    Ref<Collider> collider;
};

// Adds the physics step to the engine.
void installPhysics(Engine& engine);

// The first collider along the ray (unit-length `direction` not required), within `maxDistance`;
// triggers are hit too; colliders that contain the origin or ignore ray casts are not.
// A ray sees every object where code or the step left it; a collider's own fields (its size, centre,
// radius) changed by code are seen at once by rays through the box it had, and by every ray from the
// next step on.
bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit = nullptr);

} // namespace rt
