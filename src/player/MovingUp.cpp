#include "player/MovingUp.h"

#include "platform/core/registry.h"

RT_CLASS(MovingUp) {
    cls.field("stepRayLower", &MovingUp::stepRayLower);
    cls.field("stepRayUpper", &MovingUp::stepRayUpper);
    cls.field("stepHeight", &MovingUp::stepHeight);
    cls.field("stepSmooth", &MovingUp::stepSmooth);
    cls.op("stepClimb", &MovingUp::stepClimb);
}

void MovingUp::awake() {}

void MovingUp::fixedUpdate() { stepClimb(); }

void MovingUp::stepClimb() {}
