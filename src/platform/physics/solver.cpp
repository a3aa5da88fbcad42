#include "platform/physics/solver.h"

#include <algorithm>
#include <cmath>

namespace rt {
namespace {

constexpr int kVelocityIterations = 10;
constexpr int kPositionIterations = 6;
constexpr float kPositionFactor = 0.8f; // of the overlap removed per position pass
constexpr float kSlop = 0.0005f;        // overlap left alone, so resting contacts stay in touch
constexpr float kMaxSpin = 50;          // radians per second

void tangents(Vec3 n, Vec3& t1, Vec3& t2) {
    t1 = std::abs(n.x) > 0.57f ? Vec3{n.y, -n.x, 0} : Vec3{0, n.z, -n.y};
    t1 = t1.normalized();
    t2 = cross(n, t1);
}

float effectiveMass(const SolverBody& a, const SolverBody& b, Vec3 rA, Vec3 rB, Vec3 dir) {
    Vec3 ra = cross(rA, dir), rb = cross(rB, dir);
    float k = a.invMass + b.invMass + dot(ra, a.applyInvInertia(ra)) + dot(rb, b.applyInvInertia(rb));
    return k > 1e-12f ? 1 / k : 0;
}

void applyImpulse(SolverBody& a, SolverBody& b, Vec3 rA, Vec3 rB, Vec3 p) {
    a.v -= p * a.invMass;
    a.w -= a.applyInvInertia(cross(rA, p));
    b.v += p * b.invMass;
    b.w += b.applyInvInertia(cross(rB, p));
}

Vec3 relativeVelocity(const SolverBody& a, const SolverBody& b, Vec3 rA, Vec3 rB) {
    return b.v + cross(b.w, rB) - a.v - cross(a.w, rA);
}

Quat turned(Quat q, Vec3 w, float dt) {
    Quat spin{w.x * dt * 0.5f, w.y * dt * 0.5f, w.z * dt * 0.5f, 0};
    Quat d = spin * q;
    return Quat{q.x + d.x, q.y + d.y, q.z + d.z, q.w + d.w}.normalized();
}

void solveVelocities(std::vector<SolverBody>& bodies, ContactConstraint& c, float dt) {
    SolverBody& a = bodies[c.a];
    SolverBody& b = bodies[c.b];
    for (int i = 0; i < c.count; ++i) {
        auto& p = c.points[i];
        Vec3 dv = relativeVelocity(a, b, p.rA, p.rB);
        // Friction, bounded by the normal push of the last pass.
        float limit = c.friction * p.impulse.normal;
        float l1 = -dot(dv, c.t1) * p.tangentMass1;
        float n1 = std::clamp(p.impulse.tangent1 + l1, -limit, limit);
        l1 = n1 - p.impulse.tangent1;
        p.impulse.tangent1 = n1;
        float l2 = -dot(dv, c.t2) * p.tangentMass2;
        float n2 = std::clamp(p.impulse.tangent2 + l2, -limit, limit);
        l2 = n2 - p.impulse.tangent2;
        p.impulse.tangent2 = n2;
        applyImpulse(a, b, p.rA, p.rB, c.t1 * l1 + c.t2 * l2);
    }
    for (int i = 0; i < c.count; ++i) {
        auto& p = c.points[i];
        float vn = dot(relativeVelocity(a, b, p.rA, p.rB), c.normal);
        // A gap may close within this step, but no further.
        float allowed = p.separation > 0 ? -p.separation / dt : 0;
        float l = -(vn - allowed) * p.normalMass;
        float total = std::max(p.impulse.normal + l, 0.0f);
        l = total - p.impulse.normal;
        p.impulse.normal = total;
        applyImpulse(a, b, p.rA, p.rB, c.normal * l);
    }
}

void solvePositions(std::vector<SolverBody>& bodies, const ContactConstraint& c) {
    SolverBody& a = bodies[c.a];
    SolverBody& b = bodies[c.b];
    for (int i = 0; i < c.count; ++i) {
        const auto& p = c.points[i];
        Vec3 rA = a.rotation * p.localA, rB = b.rotation * p.localB;
        float separation = dot(b.com + rB - a.com - rA, c.normal);
        float correction = std::min(0.0f, kPositionFactor * (separation + kSlop));
        if (correction >= 0) continue;
        float mass = effectiveMass(a, b, rA, rB, c.normal);
        Vec3 push = c.normal * (-correction * mass);
        a.com -= push * a.invMass;
        a.rotation = turned(a.rotation, -a.applyInvInertia(cross(rA, push)), 1);
        b.com += push * b.invMass;
        b.rotation = turned(b.rotation, b.applyInvInertia(cross(rB, push)), 1);
    }
}

} // namespace

ContactConstraint makeConstraint(const std::vector<SolverBody>& bodies, int a, int b, const Manifold& m,
                                 const PointImpulse* warm) {
    ContactConstraint c;
    c.a = a;
    c.b = b;
    c.normal = m.normal;
    tangents(m.normal, c.t1, c.t2);
    c.count = m.count;
    const SolverBody& ba = bodies[a];
    const SolverBody& bb = bodies[b];
    for (int i = 0; i < m.count; ++i) {
        auto& p = c.points[i];
        const ContactPoint& cp = m.points[i];
        Vec3 mid = (cp.onA + cp.onB) * 0.5f;
        p.rA = mid - ba.com;
        p.rB = mid - bb.com;
        p.localA = ba.rotation.conjugate() * (cp.onA - ba.com);
        p.localB = bb.rotation.conjugate() * (cp.onB - bb.com);
        p.separation = cp.separation;
        p.normalMass = effectiveMass(ba, bb, p.rA, p.rB, c.normal);
        p.tangentMass1 = effectiveMass(ba, bb, p.rA, p.rB, c.t1);
        p.tangentMass2 = effectiveMass(ba, bb, p.rA, p.rB, c.t2);
        if (warm) p.impulse = warm[i];
    }
    return c;
}

void solveContacts(std::vector<SolverBody>& bodies, std::vector<ContactConstraint>& constraints, float dt) {
    for (ContactConstraint& c : constraints)
        for (int i = 0; i < c.count; ++i) {
            const auto& p = c.points[i];
            applyImpulse(bodies[c.a], bodies[c.b], p.rA, p.rB,
                         c.normal * p.impulse.normal + c.t1 * p.impulse.tangent1 + c.t2 * p.impulse.tangent2);
        }
    for (int it = 0; it < kVelocityIterations; ++it)
        for (ContactConstraint& c : constraints) solveVelocities(bodies, c, dt);
    for (SolverBody& body : bodies) {
        if (body.invMass <= 0) continue;
        float spin = body.w.length();
        if (spin > kMaxSpin) body.w *= kMaxSpin / spin;
        body.com += body.v * dt;
        body.rotation = turned(body.rotation, body.w, dt);
    }
    for (int it = 0; it < kPositionIterations; ++it)
        for (const ContactConstraint& c : constraints) solvePositions(bodies, c);
}

} // namespace rt
