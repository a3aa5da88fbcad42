// Sequential impulses over contact manifolds: velocities first (friction, no bounce, speculative
// points that only stop an approach), then the bodies move, then their overlaps are pushed apart.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/physics/contact.h"

namespace rt {

class VelocityLanes;

struct SolverBody {
    Vec3 com{};        // centre of mass, world
    Quat rotation{};   // world
    Vec3 v{}, w{};     // linear and angular velocity
    float invMass = 0; // zero for static, kinematic and resting bodies
    Vec3 invInertia{}; // about the body's own axes at the centre of mass
    Mat3 invInertiaWorld{{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}}; // the same in world axes, for this step

    // Turns invInertia into world axes for the rotation the step starts from.
    void updateInertia();
    Vec3 applyInvInertia(Vec3 x) const { return invInertiaWorld * x; }
};

struct PointImpulse {
    float normal = 0, tangent1 = 0, tangent2 = 0;
};

struct ContactConstraint {
    int a = 0, b = 0; // into the body list; body 0 is the immovable ground
    Vec3 normal{}, t1{}, t2{};
    float friction = 0.6f;
    int count = 0;
    struct Point {
        Vec3 rA{}, rB{};
        Vec3 localA{}, localB{}; // the surface points in each body's own frame
        float separation = 0;
        float normalMass = 0, tangentMass1 = 0, tangentMass2 = 0;
        // The turn each unit of push along the normal and tangents gives either body.
        Vec3 spinA[3], spinB[3];
        float allowed = 0;    // approach speed the normal allows: a gap may close within the step
        PointImpulse impulse; // accumulated, warm-started from the last step
    } points[4];
};

// Builds a constraint from a manifold between bodies a and b into a freshly made `out`, in place:
// constraints are made for every touching pair every step. Its impulses are left as they are (zero),
// for the caller to warm.
void makeConstraint(const std::vector<SolverBody>& bodies, int a, int b, const Manifold& m, float dt,
                    ContactConstraint& out);

void solveContacts(std::vector<SolverBody>& bodies, std::vector<ContactConstraint>& constraints, float dt,
                   VelocityLanes& lanes);

} // namespace rt
