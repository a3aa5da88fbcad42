// Inside the physics (game code includes physics.h): the engine system that steps the scene's
// bodies. Bodies follow their transforms: code that moves an object (or its parent) teleports its
// body, and the way it came is swept, so a fast or teleported body meets what lies on its path.
#pragma once

#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/broad_phase.h"
#include "platform/physics/contact_cache.h"
#include "platform/physics/contact_events.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/ray_query.h"
#include "platform/physics/solver.h"
#include "platform/physics/step_bodies.h"
#include "platform/physics/step_collider.h"
#include "platform/physics/velocity_lanes.h"

namespace rt {

class PhysicsSystem : public EngineSystem {
public:
    // The physics of the running engine, or null.
    static PhysicsSystem* current();
    // The physics of `engine`, or null.
    static PhysicsSystem* of(Engine& engine);
    ~PhysicsSystem() override;

    void fixedStep(World& world, float dt) override;
    void sceneUnloading(World& world) override;

    // Colliders and bodies announce themselves when they wake.
    void add(Collider& collider) { scene_.add(collider); }
    void add(Rigidbody& body) { scene_.add(body); }

    bool raycast(World& world, Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit) {
        return rays_.cast(scene_, world, origin, direction, maxDistance, hit);
    }

    // What the last step gave the solver, for measuring: contact manifolds between solids and their
    // points.
    struct StepCounts {
        size_t manifolds = 0, points = 0;
    };
    StepCounts lastStepCounts() const;

private:
    // This step's colliders, tied to their bodies, with bounds over their travel and reach.
    void gather(const World& world, float dt);
    void findContacts(float dt);
    // Meets and, for two solids, tests the pair and makes its contact constraint.
    void pair(StepCollider& a, StepCollider& b, float dt);

    uint64_t step_ = 0;
    PhysicsScene scene_;
    RayIndex rays_;
    StepBodies bodies_;
    std::vector<StepCollider> colliders_;
    BroadPhase broadPhase_;
    ContactCache contacts_;
    ContactEvents events_;
    std::vector<ContactConstraint> constraints_;
    std::vector<PairKey> constraintKeys_; // parallel to constraints_
    uint64_t shapesBefore_ = 0;           // shapes made from here on are new since the last step
    std::vector<std::pair<uint64_t, bool>> restingByOrder_; // this step's colliders' orders, sorted
    VelocityLanes velocityLanes_;
};

} // namespace rt
