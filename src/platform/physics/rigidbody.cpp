#include "platform/physics/rigidbody.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace rt {

RT_CLASS(Rigidbody) {
    cls.field("mass", &Rigidbody::mass);
    cls.field("drag", &Rigidbody::drag);
    cls.field("angularDrag", &Rigidbody::angularDrag);
    cls.field("useGravity", &Rigidbody::useGravity);
    cls.field("isKinematic", &Rigidbody::isKinematic);
    cls.field("freezeRotation", &Rigidbody::freezeRotation);
    cls.field("velocity", &Rigidbody::velocity);
    cls.field("angularVelocity", &Rigidbody::angularVelocity);
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    // A massless body would take an infinite push; treat it as the lightest body that makes sense.
    float m = std::max(mass, 1e-4f);
    switch (mode) {
    case ForceMode::Force:
        pendingForce_ += force;
        break;
    case ForceMode::Acceleration:
        pendingAcceleration_ += force;
        break;
    case ForceMode::Impulse:
        velocity += force * (1 / m);
        break;
    case ForceMode::VelocityChange:
        velocity += force;
        break;
    }
}

Vec3 Rigidbody::position() const { return gameObject().position(); }

Vec3 Rigidbody::takePendingForce(float dt) {
    float m = std::max(mass, 1e-4f);
    Vec3 dv = pendingForce_ * (dt / m) + pendingAcceleration_ * dt;
    pendingForce_ = {};
    pendingAcceleration_ = {};
    return dv;
}

} // namespace rt
