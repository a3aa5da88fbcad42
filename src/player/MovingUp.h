// Lets a character with a rigid body climb low steps: every physics step it probes ahead and to both
// sides for an obstacle at foot height that is free a little higher up, and lifts the body where it
// finds one.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace rt {
class Rigidbody;
}

class MovingUp : public rt::Component {
public:
    rt::Ref<rt::Rigidbody> rigidBody; // the body on this object, found on waking
    rt::ObjectRef stepRayLower;       // origin of the foot rays
    rt::ObjectRef stepRayUpper;       // origin of the upper rays
    float stepHeight = 0.3f;          // world height given to the upper origin on waking
    float stepSmooth = 2;             // lift in units per second, per direction that finds a step

    void awake() override;
    void fixedUpdate() override;

    void stepClimb();
};
