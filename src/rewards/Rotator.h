// A steady spin about the object's own y axis.
#pragma once

#include "platform/core/component.h"

class Rotator : public rt::Component {
public:
    float rotationSpeed = 20; // degrees per second

    void update() override;
};
