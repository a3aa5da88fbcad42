// The camera the scene is seen through: a vertical field of view in degrees, looking along the
// object's forward.
//
// `fieldOfView` is the vertical angle on the 9 : 16 reference screen. Every other screen sees at least
// the reference view: a wider one keeps the vertical angle and sees more at the sides; a taller one
// keeps the reference's horizontal extent and sees more above and below. So what a level shows does
// not hang on one aspect ratio.
#pragma once

#include "platform/core/component.h"
#include "platform/core/screen.h"

namespace rt {

class World;

class Camera : public Component {
public:
    static constexpr float kReferenceAspect = kCanvasWidth / kCanvasHeight;

    float fieldOfView = 60;     // degrees, vertical, on the reference screen
    float nearClipPlane = 0.3f; // world units
    float farClipPlane = 1000;

    // The camera tagged "MainCamera" that is active, or null.
    static Camera* main();
    // The camera the world is drawn through: the enabled "MainCamera", else the first active camera
    // of the scene; null when there is none.
    static const Camera* drawing(const World& world);

    // The vertical angle in degrees on a screen of `aspect` (width over height).
    float verticalFieldOfView(float aspect) const;
    // A world point on `screen`: x and y in pixels (origin bottom-left), z its distance in front of
    // the camera along its forward (negative behind it).
    Vec3 worldToScreenPoint(Vec3 point, const Screen& screen) const;
};

} // namespace rt
