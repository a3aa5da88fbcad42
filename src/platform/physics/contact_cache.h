// Inside the physics step (game code includes physics.h): what the contact tests found and what the
// solver pushed, kept from step to step. Resting and sleeping neighbours are not tested anew every
// step, and a contact that persists starts from last step's push.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/contact.h"
#include "platform/physics/flat_table.h"
#include "platform/physics/pair_key.h"
#include "platform/physics/solver.h"
#include "platform/physics/step_collider.h"

namespace rt {

// What two solids' last contact test found, reused while neither shape nor the reach changes.
struct ContactTest {
    uint64_t madeA = 0, madeB = 0;
    float margin = 0;
    bool hit = false;
    int separating = -1; // the axis that kept two boxes apart last time
    uint64_t step = 0;   // the last step it was asked for
    Manifold manifold;
};

// The pushes a pair's contact points took in the last step, at points in the first body's frame.
struct LastPushes {
    PairKey key;
    int count = 0;
    Vec3 localA[4];
    PointImpulse impulse[4];
};

class ContactCache {
public:
    // The contact test of a and b within `margin`, run again only when a shape or the margin changed.
    const ContactTest& test(const PairKey& key, const StepCollider& a, const StepCollider& b, float margin,
                            uint64_t step);
    // Last step's pushes for the points of the constraint that lie where last step's did on its first
    // body; the others are left as they are.
    void warmStart(const PairKey& key, ContactConstraint& c) const;
    // The pushes the solver settled on this step, one constraint per key, for the next.
    void remember(const std::vector<ContactConstraint>& constraints, const std::vector<PairKey>& keys);
    // Lets go of the tests of pairs not met in `step`.
    void forgetOthers(uint64_t step);
    void clear();

private:
    FlatTable<PairKey, ContactTest, PairKeyHash> tests_;
    std::vector<LastPushes> pushes_; // sorted by key
};

} // namespace rt
