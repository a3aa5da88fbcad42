// Inside the physics step (game code includes physics.h): what one step knows of a collider in the
// scene, laid out for the sweep and the contact tests that read it for every pair of neighbours.
#pragma once

#include <cstdint>

#include "platform/physics/collider.h"
#include "platform/physics/shape.h"

namespace rt {

class GameObject;
class Rigidbody;

struct StepCollider {
    StepCollider(Collider* c, Rigidbody* b, const Shape& s, const BoxAxes* boxAxes, uint64_t madeAt,
                 Bounds box)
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
    // Static or asleep, with the shape it had last step: two resting colliders stay as they were,
    // touching or not, without a test.
    bool resting = false;
};

} // namespace rt
