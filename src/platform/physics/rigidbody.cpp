#include "platform/physics/rigidbody.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/physics/physics_system.h"

namespace rt {

RT_CLASS(Rigidbody) {
    cls.field("mass", &Rigidbody::mass);
    cls.field("drag", &Rigidbody::drag);
    cls.field("angularDrag", &Rigidbody::angularDrag);
    cls.field("useGravity", &Rigidbody::useGravity);
    cls.field("gravityScale", &Rigidbody::gravityScale);
    cls.field("isKinematic", &Rigidbody::isKinematic);
    cls.field("freezeRotation", &Rigidbody::freezeRotation);
    cls.field("velocity", &Rigidbody::velocity);
    cls.field("angularVelocity", &Rigidbody::angularVelocity);
}

void Rigidbody::awake() {
    if (PhysicsSystem* physics = PhysicsSystem::current()) physics->add(*this);
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    if (isKinematic) return;
    // A massless body would take an infinite push; treat it as the lightest body that makes sense.
    float invMass = 1 / std::max(mass, 1e-4f);
    switch (mode) {
    case ForceMode::Force:
        sim_.force += force * invMass;
        break;
    case ForceMode::Acceleration:
        sim_.force += force;
        break;
    case ForceMode::Impulse:
        velocity += force * invMass;
        break;
    case ForceMode::VelocityChange:
        velocity += force;
        break;
    }
    wakeUp();
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
    if (isKinematic) return;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        sim_.torque += torque;
    else
        angularVelocity += torque;
    wakeUp();
}

Vec3 Rigidbody::position() const { return gameObject().position(); }

void Rigidbody::setPosition(Vec3 position) {
    gameObject().setPosition(position);
    // A placement, not a travel: the next step does not sweep the way from where the body stood.
    sim_.testedPosition = position;
    wakeUp();
}

void Rigidbody::wakeUp() {
    sim_.sleeping = false;
    sim_.stillSteps = 0;
}

} // namespace rt
