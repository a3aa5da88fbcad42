/*
 * Chooses a camera and does the projection arithmetic. worldToScreenPoint() takes its angle from
 * verticalFieldOfView(), so projected points follow the same widening that tall screens get.
 * drawing() tries the tagged camera first and falls back to scanning the world's order.
 */
#include "platform/scene/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace rt {

RT_CLASS(Camera) {
    cls.field("fieldOfView", &Camera::fieldOfView);
    cls.field("nearClipPlane", &Camera::nearClipPlane);
    cls.field("farClipPlane", &Camera::farClipPlane);
}

Camera* Camera::main() {
    for (GameObject* o : world().findAllWithTag("MainCamera"))
        if (auto* c = o->getComponent<Camera>()) return c;
    return nullptr;
}

const Camera* Camera::drawing(const World& world) {
    if (GameObject* tagged = world.findWithTag("MainCamera"))
        if (auto* c = tagged->getComponent<Camera>(); c && c->enabled()) return c;
    for (const Component* c : world.ordered())
        if (auto* cam = dynamic_cast<const Camera*>(c);
            cam && !c->gameObject().isTemplate() && c->isActiveAndEnabled())
            return cam;
    return nullptr;
}

float Camera::verticalFieldOfView(float aspect) const {
    constexpr float kDegrees = 3.14159265358979f / 180;
    float angle = std::clamp(fieldOfView, 1.0f, 179.0f);
    // Written as a negation so that a NaN aspect returns here too, along with zero and negative
    // ones, before the division below.
    if (!(aspect > 0) || aspect >= kReferenceAspect) return angle;
    // With a field of 60 and an aspect of 0.45, tan 30 is 0.577; times 0.5625 / 0.45 it is 0.722,
    // which widens the angle to about 71.6 degrees.
    float halfTan = std::tan(angle * kDegrees * 0.5f) * kReferenceAspect / aspect;
    return std::min(179.0f, 2 * std::atan(halfTan) / kDegrees);
}

Vec3 Camera::worldToScreenPoint(Vec3 point, const Screen& screen) const {
    constexpr float kDegrees = 3.14159265358979f / 180;
    const GameObject& o = gameObject();
    Vec3 local = o.rotation().conjugate() * (point - o.position());
    float aspect = screen.aspect();
    float halfTan = std::tan(verticalFieldOfView(aspect) * kDegrees * 0.5f);
    // A point behind the eye is mirrored through it; its negative z tells it apart.
    float depth = std::max(std::fabs(local.z), 1e-4f);
    // Points in view have nx and ny from -1 to 1, so 0 lands at half the width or height. The
    // floor on depth keeps this from dividing by zero.
    float nx = local.x / (depth * halfTan * aspect), ny = local.y / (depth * halfTan);
    return {(nx + 1) * 0.5f * static_cast<float>(screen.width),
            (ny + 1) * 0.5f * static_cast<float>(screen.height), local.z};
}

} // namespace rt
