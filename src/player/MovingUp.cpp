#include "player/MovingUp.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace {

// Straight ahead, then about 56 degrees to the right and to the left, in the object's own axes.
constexpr rt::Vec3 kProbeDirections[] = {{0, 0, 1}, {1.5f, 0, 1}, {-1.5f, 0, 1}};
constexpr float kLowerRayLength = 0.1f;
constexpr float kUpperRayLength = 0.2f;

} // namespace

RT_CLASS(MovingUp) {
    cls.field("rigidBody", &MovingUp::rigidBody);
    cls.field("stepRayLower", &MovingUp::stepRayLower);
    cls.field("stepRayUpper", &MovingUp::stepRayUpper);
    cls.field("stepHeight", &MovingUp::stepHeight);
    cls.field("stepSmooth", &MovingUp::stepSmooth);
    cls.op("stepClimb", &MovingUp::stepClimb);
}

void MovingUp::awake() {
    rigidBody = getComponent<rt::Rigidbody>();
    rt::Vec3 upper = stepRayUpper->position();
    // A world height, not a height above the feet; set once.
    stepRayUpper->setPosition({upper.x, stepHeight, upper.z});
}

void MovingUp::fixedUpdate() { stepClimb(); }

void MovingUp::stepClimb() {
    rt::RaycastHit hit;
    for (rt::Vec3 local : kProbeDirections) {
        rt::Vec3 direction = gameObject().transformDirection(local).normalized();
        if (!rt::raycast(stepRayLower->position(), direction, kLowerRayLength, &hit)) continue;
        if (rt::raycast(stepRayUpper->position(), direction, kUpperRayLength, &hit)) continue;
        rt::Rigidbody& body = *rigidBody;
        rt::Vec3 p = body.position();
        // Moving the body's object teleports the body.
        body.gameObject().setPosition({p.x, p.y + stepSmooth * rt::deltaTime(), p.z});
    }
}
