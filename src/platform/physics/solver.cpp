#include "platform/physics/solver.h"

#include "platform/physics/geometry.h"
#include "platform/physics/velocity_lanes.h"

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

// The mass a push along a direction meets, from the turn arms ra, rb (r x direction) and the turns
// they give each body.
[[gnu::always_inline]] inline float massAlong(const SolverBody& a, const SolverBody& b, Vec3 ra, Vec3 rb,
                                              Vec3 spinA, Vec3 spinB) {
    float k = a.invMass + b.invMass + dot(ra, spinA) + dot(rb, spinB);
    return k > 1e-12f ? 1 / k : 0;
}

[[gnu::always_inline]] inline float effectiveMass(const SolverBody& a, const SolverBody& b, Vec3 rA, Vec3 rB,
                                                  Vec3 dir) {
    Vec3 ra = cross(rA, dir), rb = cross(rB, dir);
    return massAlong(a, b, ra, rb, a.applyInvInertia(ra), b.applyInvInertia(rb));
}

// The velocities of the two bodies of a contact, worked on in registers during a pass: the two are
// never the same body, so nothing written to one is read back through the other.
struct PairMotion {
    Vec3 va, wa, vb, wb;
    float ma, mb;

    PairMotion(const SolverBody& a, const SolverBody& b)
        : va(a.v), wa(a.w), vb(b.v), wb(b.w), ma(a.invMass), mb(b.invMass) {}
    void store(SolverBody& a, SolverBody& b) const {
        a.v = va;
        a.w = wa;
        b.v = vb;
        b.w = wb;
    }
    [[gnu::always_inline]] Vec3 relative(Vec3 rA, Vec3 rB) const {
        return vb + cross(wb, rB) - va - cross(wa, rA);
    }
    // One push along direction d (index k: 0 normal, 1 and 2 tangents) of size l.
    [[gnu::always_inline]] void push(const ContactConstraint::Point& p, Vec3 d, int k, float l) {
        va -= d * (l * ma);
        wa -= p.spinA[k] * l;
        vb += d * (l * mb);
        wb += p.spinB[k] * l;
    }
};

// A contact's three directions (normal, then tangents) side by side in the lanes of a vector, the
// fourth lane idle: each lane works out, bit for bit, what the plain float sums give its direction.
struct Directions {
    Float4 x, y, z;
};

// For each direction d, the turn arm r x d, the turn `inverseInertia` gives it, and r's share of the
// mass a push along d meets: dot(r x d, turn).
struct Arm {
    Float4 turnX, turnY, turnZ, share;

    [[gnu::always_inline]] Arm(Vec3 r, const Directions& d, const Mat3& inverseInertia) {
        Float4 x = all(r.y) * d.z - all(r.z) * d.y, y = all(r.z) * d.x - all(r.x) * d.z,
               z = all(r.x) * d.y - all(r.y) * d.x;
        const auto& m = inverseInertia.m;
        turnX = all(m[0][0]) * x + all(m[0][1]) * y + all(m[0][2]) * z;
        turnY = all(m[1][0]) * x + all(m[1][1]) * y + all(m[1][2]) * z;
        turnZ = all(m[2][0]) * x + all(m[2][1]) * y + all(m[2][2]) * z;
        share = x * turnX + y * turnY + z * turnZ;
    }
    Vec3 turn(int k) const { return {turnX[k], turnY[k], turnZ[k]}; }
};

Quat turned(Quat q, Vec3 w, float dt) {
    Quat spin{w.x * dt * 0.5f, w.y * dt * 0.5f, w.z * dt * 0.5f, 0};
    Quat d = spin * q;
    return Quat{q.x + d.x, q.y + d.y, q.z + d.z, q.w + d.w}.normalized();
}

// The deepest overlap it met, to end the passes early once every contact is resolved.
float solvePositions(std::vector<SolverBody>& bodies, const ContactConstraint& c) {
    float deepest = 0;
    SolverBody& a = bodies[c.a];
    SolverBody& b = bodies[c.b];
    for (int i = 0; i < c.count; ++i) {
        const auto& p = c.points[i];
        Vec3 rA = a.rotation * p.localA, rB = b.rotation * p.localB;
        float separation = dot(b.com + rB - a.com - rA, c.normal);
        float correction = std::min(0.0f, kPositionFactor * (separation + kSlop));
        deepest = std::min(deepest, separation);
        if (correction >= 0) continue;
        float mass = effectiveMass(a, b, rA, rB, c.normal);
        Vec3 push = c.normal * (-correction * mass);
        a.com -= push * a.invMass;
        a.rotation = turned(a.rotation, -a.applyInvInertia(cross(rA, push)), 1);
        b.com += push * b.invMass;
        b.rotation = turned(b.rotation, b.applyInvInertia(cross(rB, push)), 1);
    }
    return deepest;
}

} // namespace

void SolverBody::updateInertia() {
    Mat3 r = rotation.matrix();
    const float inv[3] = {invInertia.x, invInertia.y, invInertia.z};
    // R diag(inv) R^T, with the sums of the matrix product written in place.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            invInertiaWorld.m[i][j] = r.m[i][0] * inv[0] * r.m[j][0] + r.m[i][1] * inv[1] * r.m[j][1] +
                                      r.m[i][2] * inv[2] * r.m[j][2];
}

void makeConstraint(const std::vector<SolverBody>& bodies, int a, int b, const Manifold& m, float dt,
                    ContactConstraint& c) {
    c.a = a;
    c.b = b;
    c.normal = m.normal;
    tangents(m.normal, c.t1, c.t2);
    c.count = m.count;
    const SolverBody& ba = bodies[a];
    const SolverBody& bb = bodies[b];
    const Directions dirs{
        {c.normal.x, c.t1.x, c.t2.x, 0}, {c.normal.y, c.t1.y, c.t2.y, 0}, {c.normal.z, c.t1.z, c.t2.z, 0}};
    for (int i = 0; i < m.count; ++i) {
        auto& p = c.points[i];
        const ContactPoint& cp = m.points[i];
        Vec3 mid = (cp.onA + cp.onB) * 0.5f;
        p.rA = mid - ba.com;
        p.rB = mid - bb.com;
        p.localA = ba.rotation.conjugate() * (cp.onA - ba.com);
        p.localB = bb.rotation.conjugate() * (cp.onB - bb.com);
        p.separation = cp.separation;
        // As massAlong, for the three directions at once.
        const Arm armA(p.rA, dirs, ba.invInertiaWorld), armB(p.rB, dirs, bb.invInertiaWorld);
        Float4 k = all(ba.invMass + bb.invMass) + armA.share + armB.share;
        Mask4 positive = k > all(1e-12f);
        Float4 mass = only(all(1) / k, positive);
        for (int d = 0; d < 3; ++d) {
            p.spinA[d] = armA.turn(d);
            p.spinB[d] = armB.turn(d);
        }
        p.normalMass = mass[0];
        p.tangentMass1 = mass[1];
        p.tangentMass2 = mass[2];
        p.allowed = p.separation > 0 ? -p.separation / dt : 0;
    }
}

void solveContacts(std::vector<SolverBody>& bodies, std::vector<ContactConstraint>& constraints, float dt,
                   VelocityLanes& lanes) {
    for (ContactConstraint& c : constraints) {
        PairMotion m(bodies[c.a], bodies[c.b]);
        for (int i = 0; i < c.count; ++i) {
            const auto& p = c.points[i];
            m.push(p, c.normal, 0, p.impulse.normal);
            m.push(p, c.t1, 1, p.impulse.tangent1);
            m.push(p, c.t2, 2, p.impulse.tangent2);
        }
        m.store(bodies[c.a], bodies[c.b]);
    }
    lanes.pack(bodies, constraints);
    for (int it = 0; it < kVelocityIterations; ++it) lanes.pass(bodies);
    lanes.unpack(constraints);
    for (SolverBody& body : bodies) {
        if (body.invMass <= 0) continue;
        float spin = body.w.length();
        if (spin > kMaxSpin) body.w *= kMaxSpin / spin;
        body.com += body.v * dt;
        body.rotation = turned(body.rotation, body.w, dt);
    }
    for (int it = 0; it < kPositionIterations; ++it) {
        float deepest = 0;
        for (const ContactConstraint& c : constraints) deepest = std::min(deepest, solvePositions(bodies, c));
        if (deepest > -3 * kSlop) break;
    }
}

} // namespace rt
