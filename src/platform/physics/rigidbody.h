// A body the physics step moves: gravity, drag, forces, and the pushes that keep it out of solid
// colliders. Its colliders are on its object or on children without a body of their own.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace rt {

enum class ForceMode {
    Force,          // newtons: F * step / mass, over the next step
    Acceleration,   // F * step, whatever the mass
    Impulse,        // F / mass, at once
    VelocityChange, // F, at once, whatever the mass
};

class Rigidbody : public Component {
public:
    float mass = 1;
    float drag = 0; // per second, slows the velocity
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false; // moved only by code; pushes others, is never pushed
    bool freezeRotation = false;
    Vec3 velocity{};        // world units per second
    Vec3 angularVelocity{}; // radians per second, world axes

    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    Vec3 position() const;

    // Physics step use: the velocity change forces asked for since the last step.
    Vec3 takePendingForce(float dt);

private:
    Vec3 pendingForce_{};        // Force mode, newtons
    Vec3 pendingAcceleration_{}; // Acceleration mode
};

} // namespace rt
