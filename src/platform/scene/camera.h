// The camera the scene is seen through: a vertical field of view in degrees, looking along the
// object's forward.
#pragma once

#include "platform/core/component.h"

namespace rt {

class Camera : public Component {
public:
    float fieldOfView = 60;     // degrees, vertical
    float nearClipPlane = 0.3f; // world units
    float farClipPlane = 1000;

    // The camera tagged "MainCamera" that is active, or null.
    static Camera* main();
};

} // namespace rt
