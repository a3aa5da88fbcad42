// Inside the physics step (game code includes physics.h): the bodies of one step as the solver sees
// them. Slot 0 is the immovable ground; a body's mass and inertia come from the volumes of its solid
// colliders; what the solver leaves is written back to the objects, and still bodies fall asleep.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/handle.h"
#include "platform/physics/flat_table.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/solver.h"
#include "platform/physics/step_collider.h"

namespace rt {

class World;

inline bool isDynamic(const Rigidbody* body) { return body && !body->isKinematic; }

class StepBodies {
public:
    // Takes the bodies of the scene into step `step`: wakes the ones code moved or pushed, and lets
    // gravity, forces and drag change the velocities of those awake.
    void prepare(const World& world, const std::vector<Ref<Rigidbody>>& bodies, uint64_t step, float dt);
    // Ties a collider of this step to its body: its slot, how far it came, its share of the mass.
    void attach(StepCollider& collider);
    // Once every collider is attached: centres of mass, and the awake bodies set moving. `colliders`
    // are kept (by reference) until the step ends, for the inertias of bodies woken on the way: a
    // body's inertia is only worked out when it is set moving, as most sleep or are moved by code.
    void finishMass(const std::vector<StepCollider>& colliders);
    // Wakes a sleeping body and every body that fell asleep with it; those of this step move from
    // now on.
    void wake(Rigidbody& body);
    // Whether the collider's body moves fast enough to wake what it touches.
    bool moving(const StepCollider& collider) const;
    std::vector<SolverBody>& solver() { return solver_; }
    const SolverBody& operator[](int slot) const { return solver_[slot]; }
    // Puts the objects where the solver left their bodies.
    void writeBack();
    // Sends to sleep each group of bodies touching one another (through the contacts given) that
    // have all been still for long enough.
    void updateSleep(const std::vector<ContactConstraint>& contacts);
    void clear() {
        bodies_.clear();
        islands_.clear();
        colliders_ = nullptr;
    }

private:
    // Lets the solver move the body in `slot` this step.
    void activate(int slot);
    // Its inertia per unit mass, from its solid colliders.
    void sumInertia(int slot);
    // A dynamic body far past the world's scale, or moving far too fast, stops and sleeps: float steps
    // would lose it, and products of its position overflow.
    static void stopBeyondTheWorld(Rigidbody& body, Vec3 position);
    // Gravity, the forces asked for since the last step, and drag.
    static void accelerate(Rigidbody& body, float dt);

    uint64_t step_ = 0;
    std::vector<Rigidbody*> bodies_; // parallel to solver_ from slot 1
    std::vector<SolverBody> solver_;
    std::vector<Vec3> comOffsets_; // body position minus centre of mass, in the body's frame
    std::vector<Vec3> travels_;    // how far each body came since it was last tested
    std::vector<float> volumes_;   // of its solid colliders
    std::vector<Vec3> inertias_;   // per unit mass, about its own axes
    std::vector<Vec3> weighted_;   // centres of its solid colliders weighted by their volumes
    const std::vector<StepCollider>* colliders_ = nullptr; // this step's
    std::vector<int> firstSolid_; // per slot: its first solid collider not yet summed, -1 none
    std::vector<int> nextSolid_;  // per collider: the next solid collider of its body
    const World* world_ = nullptr;
    std::vector<int> group_;       // per slot, while the groups of touching bodies are found
    std::vector<int> fewestStill_; // per group
    struct IslandHash {
        uint64_t operator()(uint64_t island) const { return island; }
    };
    // The bodies that fell asleep together, by the number they share.
    FlatTable<uint64_t, std::vector<Ref<Rigidbody>>, IslandHash> islands_;
    uint64_t nextIsland_ = 1;
};

} // namespace rt
