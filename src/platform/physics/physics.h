// The physics step of the engine: moves bodies, keeps solid colliders apart, and tells components of
// trigger entries and collisions after each step; ray casts against every collider.
//
// Bodies follow their transforms: code that moves an object (or its parent) teleports its body, and
// the motion is swept so a fast or teleported body meets what lies on its path. Contacts are found
// during the step and delivered after it, in this order: trigger entries, collision begins, collision
// ends, trigger exits. Bodies never sleep.
#pragma once

#include <map>
#include <set>
#include <utility>
#include <vector>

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
};

class PhysicsSystem : public EngineSystem {
public:
    void fixedStep(World& world, float dt) override;
    void sceneUnloading(World& world) override;

    bool raycast(World& world, Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit) const;

private:
    struct Pose {
        Vec3 position;
        Quat rotation;
    };
    struct Entry {
        Collider* collider;
        Rigidbody* body;   // null for a static collider
        GameObject* owner; // the body's object, or the collider's own
        Shape shape;
        Vec3 travel;   // how far the body came this step (swept from shape - travel)
        Bounds bounds; // covers the whole travel
    };
    // A touching pair: collider ids, smaller first.
    using Pair = std::pair<uint64_t, uint64_t>;
    struct Touch {
        Id ownerA, ownerB;   // told of the contact
        Id objectA, objectB; // the colliders' own objects
        bool trigger = false;
    };

    void integrate(World& world, float dt, std::map<uint64_t, Vec3>& travel);
    std::vector<Entry> gather(World& world, const std::map<uint64_t, Vec3>& travel) const;
    void deliver(World& world, const std::map<Pair, Touch>& now);

    std::map<uint64_t, Pose> poses_; // bodies' placement after the last step
    std::map<Pair, Touch> touching_;
};

// Adds the physics step to the engine.
void installPhysics(Engine& engine);

// The first collider along the ray (unit-length `direction` not required), within `maxDistance`;
// triggers are hit too, colliders that contain the origin are not.
bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit = nullptr);

} // namespace rt
