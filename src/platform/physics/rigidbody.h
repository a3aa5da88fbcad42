// A body the physics step moves: gravity, drag, forces, and the contacts that keep it out of solid
// colliders. Its colliders are on its object or on children without a body of their own. Code that
// moves the object (or one of its parents) teleports the body; the next step resolves the overlaps.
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
    float gravityScale = 1;   // times the world's gravity, for bodies that should fall faster or slower
    bool isKinematic = false; // moved only by code; pushes others, is never pushed
    bool freezeRotation = false;
    Vec3 velocity{};        // world units per second
    Vec3 angularVelocity{}; // radians per second, world axes

    void awake() override;

    // Kinematic bodies ignore forces; any force wakes a sleeping body.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    Vec3 position() const;
    // Moves the body and its object at once (a teleport). Unlike moving the object, which sweeps the
    // way it came, the body meets nothing between where it stood and where it is put.
    void setPosition(Vec3 position);

    // A body that has been still for a while, with every body it touches, rests until a contact, a
    // force or code moves it; bodies that fell asleep together wake together when a contact wakes one.
    bool isSleeping() const { return sim_.sleeping; }
    void wakeUp();

private:
    friend class StepBodies;
    // Step state. A copy of the component (a template instantiation) starts without it.
    struct Sim {
        Sim() = default;
        Sim(const Sim&) {}
        Sim& operator=(const Sim&) { return *this; }
        Vec3 force{};           // per-step accelerations asked for since the last step
        Vec3 torque{};          // likewise, angular
        Vec3 writtenPosition{}; // the object's pose as the last step left it
        Quat writtenRotation{};
        Vec3 testedPosition{}; // where its colliders were tested last: the start of its sweep
        uint64_t step = 0;     // the step that last prepared it
        int slot = 0;          // its place in that step's solver
        bool known = false;
        bool sleeping = false;
        int stillSteps = 0;
        uint64_t island = 0; // the bodies it fell asleep with, woken with it; 0 for none
    } sim_;
};

} // namespace rt
