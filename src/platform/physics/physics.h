// The physics step of the engine: moves bodies, keeps solid colliders apart, and tells components of
// trigger entries and collisions after each step; ray casts against every collider.
//
// Bodies follow their transforms: code that moves an object (or its parent) teleports its body, and
// the way it came is swept, so a fast or teleported body meets what lies on its path. Contacts are
// found during the step and delivered after it, in this order: trigger entries, collision begins,
// collision ends, trigger exits; within each, by the order in which the colliders were met.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/flat_table.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/solver.h"
#include "platform/physics/velocity_lanes.h"

namespace rt {

inline constexpr Vec3 kGravity{0, -9.81f, 0};

struct RaycastHit {
    ObjectRef object; // the object carrying the hit collider's body, or the collider's own object
    Vec3 point{};
    Vec3 normal{};
    float distance = 0;
    Ref<Collider> collider;
};

class PhysicsSystem : public EngineSystem {
public:
    // The physics of the running engine, or null.
    static PhysicsSystem* current();

    void fixedStep(World& world, float dt) override;
    void sceneUnloading(World& world) override;

    // Colliders and bodies announce themselves when they wake.
    void add(Collider& collider);
    void add(Rigidbody& body);

    bool raycast(World& world, Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit);

private:
    struct Entry {
        Entry(Collider* c, Rigidbody* b, const Shape& s, const BoxAxes* boxAxes, uint64_t madeAt, Bounds box)
            : collider(c), order(c->order_.value), trigger(c->isTrigger), body(b), shape(s), axes(boxAxes),
              made(madeAt), bounds(box) {}
        Collider* collider;
        uint64_t order; // the collider's, and whether it is a trigger, kept beside what pairs read
        bool trigger;
        Rigidbody* body;             // null for a static collider
        GameObject* owner = nullptr; // the body's object, or the collider's own
        int solver = 0;              // index of its body in the solver, 0 (the ground) when it cannot move
        Shape shape;
        const BoxAxes* axes; // a box's, kept with its shape; null for round shapes
        uint64_t made;       // when its shape last changed
        Vec3 travel{};       // how far it came since it was last tested (swept from shape - travel)
        Bounds bounds;       // covers the travel and the speculative reach
        float reach = 0;     // how far it may move this step
    };
    enum class Kind : uint8_t { Trigger, Collision };
    struct PairKey {
        uint64_t a, b; // collider orders, a < b
        Kind kind;
        bool operator==(const PairKey&) const = default;
        // By a, then b, then kind: sorted lists and the table compare keys for every pair met.
        bool operator<(const PairKey& o) const {
            return a != o.a ? a < o.a : b != o.b ? b < o.b : kind < o.kind;
        }
    };
    struct PairHash {
        size_t operator()(const PairKey& k) const {
            return std::hash<uint64_t>{}(k.a * 0x9E3779B97F4A7C15ull ^ (k.b << 1) ^
                                         static_cast<uint64_t>(k.kind));
        }
    };
    // What two solids' last contact test found, reused while neither shape nor the reach changes:
    // resting and sleeping neighbours are not tested anew every step.
    struct Narrow {
        uint64_t madeA = 0, madeB = 0;
        float margin = 0;
        bool hit = false;
        int separating = -1; // the axis that kept two boxes apart last time
        uint64_t step = 0;   // the last step it was asked for
        Manifold manifold;
    };
    struct Touch {
        Id ownerA, ownerB;   // told of the contact
        Id objectA, objectB; // the colliders' own objects
        Id bodyA, bodyB;     // woken when the contact ends
    };
    struct Warm {
        PairKey key;
        int count = 0;
        Vec3 localA[4];
        PointImpulse impulse[4];
    };

    void refresh(World& world);
    // The world shape of colliders_[i], kept while neither the placements nor its fields change.
    const Shape& shapeOf(size_t i, const Collider& c);
    void finishBodies();
    // Lets the solver move body i this step.
    void activate(int i);
    bool moving(const Entry& e) const;
    void prepareBodies(const World& world, float dt);
    void gather(const World& world, float dt);
    void findContacts(float dt);
    void pair(Entry& a, Entry& b, float dt);
    void wake(Rigidbody& body);
    void writeBack();
    void updateSleep();
    void deliver(World& world);
    void tell(World& world, Id ownerId, Id otherId, void (Component::*hook)(GameObject&), const char* name);

    std::vector<Ref<Collider>> colliders_;
    struct KnownShape {
        uint64_t placement = 0; // the object's placement version it was made from; 0 before it is made
        Collider::ShapeInputs inputs{};
        Shape shape;
        BoxAxes axes{};    // a box's
        uint64_t made = 0; // when the shape last changed
        Bounds box{};      // just around the shape
        Bounds bounds{};   // a little larger than the shape, for culling rays
    };
    std::vector<KnownShape> shapes_; // parallel to colliders_
    std::vector<Ref<Rigidbody>> bodies_;
    bool scanned_ = false;
    uint64_t nextOrder_ = 1;
    uint64_t step_ = 0;
    uint64_t nextShape_ = 1;

    // Working state of a step, kept for its storage.
    std::vector<Rigidbody*> stepBodies_; // parallel to solverBodies_ from index 1
    std::vector<SolverBody> solverBodies_;
    std::vector<Vec3> comOffsets_; // body position minus centre of mass, in the body's frame
    std::vector<Vec3> travels_;    // how far each body came since it was last tested
    std::vector<float> volumes_;   // of its solid colliders
    std::vector<Vec3> inertias_;   // per unit mass, about its own axes
    std::vector<Vec3> weighted_;   // centres of its solid colliders weighted by their volumes
    std::vector<Entry> entries_;
    std::vector<Collider*> sortedFor_; // the colliders of entries_ when `sorted_` was made
    std::vector<int> sorted_;          // entries_ along the sweep axis
    struct SortKey {
        float from;     // where its bounds start along the sweep axis
        uint64_t order; // the collider's
    };
    std::vector<SortKey> sortKeys_; // per entry
    struct Sweep {
        Bounds bounds;
        float from, to; // along the sweep axis
        const Rigidbody* body;
        int entry;
    };
    std::vector<Sweep> sweep_;     // entries_ in the order of sorted_
    std::vector<size_t> withBody_; // the places in sweep_ of colliders that belong to bodies
    int sortedAxis_ = -1;
    std::vector<ContactConstraint> constraints_;
    VelocityLanes velocityLanes_;
    std::vector<PairKey> constraintKeys_;
    struct Met {
        PairKey key;
        Touch touch;
    };
    // Whether a list sorted by key holds the pair.
    static bool holds(const std::vector<Met>& sorted, const PairKey& key);
    std::vector<Met> now_;      // the pairs met this step, sorted by key once all are found
    std::vector<Met> touching_; // those of the last step
    std::vector<Met> before_;   // kept for its storage
    std::vector<Component*> listeners_;
    std::vector<Warm> warm_; // sorted by key
    FlatTable<PairKey, Narrow, PairHash> narrow_;
};

// Adds the physics step to the engine.
void installPhysics(Engine& engine);

// The first collider along the ray (unit-length `direction` not required), within `maxDistance`;
// triggers are hit too, colliders that contain the origin are not.
bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit = nullptr);

} // namespace rt
