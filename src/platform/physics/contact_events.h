// Inside the physics step (game code includes physics.h): the pairs touching this step beside those
// of the last, and the trigger and collision calls their differences make, delivered after the step
// in this order: trigger entries, collision begins, collision ends, trigger exits; within each, by
// the order in which the colliders were met.
#pragma once

#include <vector>

#include "platform/core/handle.h"
#include "platform/physics/pair_key.h"

namespace rt {

class Component;
class GameObject;
class World;

// Who hears of a contact between two colliders.
struct ContactParties {
    Id ownerA, ownerB;   // told of the contact: the bodies' objects, or the colliders' own
    Id objectA, objectB; // the colliders' own objects
    Id bodyA, bodyB;     // woken when the contact ends
};

class ContactEvents {
public:
    void startStep() { now_.clear(); }
    // Meets again each pair that touched last step and `stays` says is still as it was.
    template <class Stays> void keepTouching(Stays stays) {
        for (const Touching& t : touching_)
            if (stays(t.key)) now_.push_back(t);
    }
    // Each pair is met at most once a step.
    void meet(const PairKey& key, const ContactParties& parties) { now_.push_back({key, parties}); }
    // Once every pair of the step is met.
    void finishStep();
    bool touchedLastStep(const PairKey& key) const { return listed(touching_, key); }
    // Makes this step's pairs the touching ones and calls the components of what began and ended.
    void deliver(World& world);
    void clear();

private:
    struct Touching {
        PairKey key;
        ContactParties parties;
    };
    static bool listed(const std::vector<Touching>& sortedByKey, const PairKey& key);
    // The pairs of a kind in `from` that `other` does not hold, in order; both sorted by key.
    static std::vector<ContactParties> missing(const std::vector<Touching>& from,
                                               const std::vector<Touching>& other, PairKind kind);
    void tell(World& world, Id ownerId, Id otherId, void (Component::*hook)(GameObject&), const char* name);

    std::vector<Touching> now_;      // the pairs met this step, sorted by key once all are found
    std::vector<Touching> touching_; // those of the last step
    std::vector<Touching> before_;   // kept for its storage
    std::vector<Component*> listeners_;
};

} // namespace rt
