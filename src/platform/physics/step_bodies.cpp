#include "platform/physics/step_bodies.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_scene.h"

namespace rt {
namespace {

constexpr float kStillSpeed = 0.1f; // slower than this for kStillSteps, a body falls asleep
constexpr int kStillSteps = 25;
// Past these, float steps lose the game's scale and products of positions overflow: a body is stopped.
constexpr float kWorldBound = 1e6f; // world units from the origin
constexpr float kSpeedBound = 1e5f; // world units (or radians) per second

std::string describe(Vec3 v) {
    char text[96];
    std::snprintf(text, sizeof text, "%g, %g, %g", v.x, v.y, v.z);
    return text;
}

// Written so that a NaN is outside too.
bool within(Vec3 v, float bound) {
    return std::fabs(v.x) <= bound && std::fabs(v.y) <= bound && std::fabs(v.z) <= bound;
}

float volumeOf(const Shape& s) {
    if (s.kind == Shape::Box) return 8 * s.half.x * s.half.y * s.half.z;
    float r = s.radius;
    return kPi * r * r * (distance(s.a, s.b) + 4 * r / 3);
}

// Inertia per unit mass about the shape's centre, along the body's axes (a shape turned within its
// body is treated as aligned with it).
Vec3 unitInertia(const Shape& s, Quat bodyRotation) {
    if (s.kind == Shape::Box) {
        Vec3 h = s.half;
        return Vec3{h.y * h.y + h.z * h.z, h.x * h.x + h.z * h.z, h.x * h.x + h.y * h.y} * (1.0f / 3);
    }
    float r = s.radius, len = distance(s.a, s.b);
    if (len < 1e-6f) return Vec3::one() * (0.4f * r * r);
    Vec3 along = bodyRotation.conjugate() * (s.b - s.a);
    float l = len + 1.5f * r;
    float across = (3 * r * r + l * l) / 12, about = 0.5f * r * r;
    Vec3 out{across, across, across};
    float ax = std::abs(along.x), ay = std::abs(along.y), az = std::abs(along.z);
    if (ax >= ay && ax >= az)
        out.x = about;
    else if (ay >= az)
        out.y = about;
    else
        out.z = about;
    return out;
}

// The group a slot belongs to, with the path to it shortened on the way.
int groupOf(std::vector<int>& group, int i) {
    while (group[i] != i) i = group[i] = group[group[i]];
    return i;
}

} // namespace

void StepBodies::prepare(const World& world, const std::vector<Ref<Rigidbody>>& bodies, uint64_t step,
                         float dt) {
    step_ = step;
    world_ = &world;
    solver_.assign(1, SolverBody{});
    bodies_.assign(1, nullptr);
    comOffsets_.assign(1, Vec3{});
    travels_.assign(1, Vec3{});
    volumes_.assign(1, 0);
    inertias_.assign(1, Vec3{});
    for (const Ref<Rigidbody>& ref : bodies) {
        Rigidbody* b = resolve(world, ref);
        if (!inScene(*b)) continue;
        GameObject& o = b->gameObject();
        auto& sim = b->sim_;
        Vec3 p = o.position();
        Quat q = o.rotation();
        if (!sim.known) {
            sim.known = true;
            sim.testedPosition = p;
        } else if (!same(p, sim.writtenPosition) || !same(q, sim.writtenRotation)) {
            b->wakeUp(); // moved by code
        }
        if (b->isSleeping() && (b->velocity != Vec3{} || b->angularVelocity != Vec3{})) b->wakeUp();
        sim.step = step_;
        sim.slot = static_cast<int>(solver_.size());
        travels_.push_back(p - sim.testedPosition);
        sim.testedPosition = p;
        if (!within(p, kWorldBound)) travels_.back() = {};
        stopBeyondTheWorld(*b, p);
        if (isDynamic(b) && !b->isSleeping()) accelerate(*b, dt);
        sim.force = {};
        sim.torque = {};
        SolverBody s;
        s.com = p; // moved to the centre of mass once the colliders are known
        s.rotation = q;
        solver_.push_back(s);
        bodies_.push_back(b);
        comOffsets_.push_back({});
        volumes_.push_back(0);
        inertias_.push_back({});
    }
    weighted_.assign(solver_.size(), Vec3{});
}

void StepBodies::stopBeyondTheWorld(Rigidbody& b, Vec3 p) {
    if (!isDynamic(&b) || b.isSleeping()) return;
    if (within(p, kWorldBound) && within(b.velocity, kSpeedBound) && within(b.angularVelocity, kSpeedBound))
        return;
    logWarning("physics: " + b.gameObject().path() + " is beyond the bounds of the world (at " + describe(p) +
               ", moving at " + describe(b.velocity) + "); it is stopped and put to sleep");
    b.velocity = {};
    b.angularVelocity = {};
    b.sim_.sleeping = true;
    b.sim_.stillSteps = 0;
}

void StepBodies::accelerate(Rigidbody& b, float dt) {
    Vec3 dv = b.sim_.force * dt;
    if (b.useGravity) dv += kGravity * (b.gravityScale * dt);
    b.velocity = (b.velocity + dv) * (1 / (1 + std::max(0.0f, b.drag) * dt));
    b.angularVelocity =
        (b.angularVelocity + b.sim_.torque * dt) * (1 / (1 + std::max(0.0f, b.angularDrag) * dt));
    if (b.freezeRotation) b.angularVelocity = {};
}

void StepBodies::attach(StepCollider& e) {
    if (e.body && e.body->sim_.step != step_) e.body = nullptr; // not awake yet
    e.owner = e.body ? &e.body->gameObject() : &e.collider->gameObject();
    if (!e.body) return;
    e.solver = e.body->sim_.slot;
    e.travel = travels_[e.solver];
    if (!e.trigger) {
        float v = volumeOf(e.shape);
        volumes_[e.solver] += v;
        weighted_[e.solver] += e.shape.centre() * v;
    }
}

void StepBodies::finishMass(const std::vector<StepCollider>& colliders) {
    for (size_t i = 1; i < solver_.size(); ++i)
        if (volumes_[i] > 0) solver_[i].com = weighted_[i] * (1 / volumes_[i]);
    // Each body's solid colliders, in their order, for its inertia once it is set moving.
    colliders_ = &colliders;
    firstSolid_.assign(solver_.size(), -1);
    nextSolid_.resize(colliders.size());
    for (size_t c = colliders.size(); c-- > 0;) {
        const StepCollider& e = colliders[c];
        if (!e.body || e.trigger || volumes_[e.solver] <= 0) continue;
        nextSolid_[c] = firstSolid_[e.solver];
        firstSolid_[e.solver] = static_cast<int>(c);
    }
    for (size_t i = 1; i < solver_.size(); ++i) {
        Rigidbody* b = bodies_[i];
        if (isDynamic(b) && !b->isSleeping()) activate(static_cast<int>(i));
    }
}

void StepBodies::sumInertia(int slot) {
    const SolverBody& s = solver_[slot];
    for (int c = firstSolid_[slot]; c >= 0; c = nextSolid_[c]) {
        const StepCollider& e = (*colliders_)[c];
        float share = volumeOf(e.shape) / volumes_[slot];
        Vec3 d = s.rotation.conjugate() * (e.shape.centre() - s.com);
        Vec3 shift{d.y * d.y + d.z * d.z, d.x * d.x + d.z * d.z, d.x * d.x + d.y * d.y};
        inertias_[slot] += (unitInertia(e.shape, s.rotation) + shift) * share;
    }
    // Summed once: a body is set moving at most once a step.
    firstSolid_[slot] = -1;
}

void StepBodies::activate(int i) {
    sumInertia(i);
    SolverBody& s = solver_[i];
    Rigidbody* b = bodies_[i];
    // Only a body the solver moves is written back.
    comOffsets_[i] = s.rotation.conjugate() * (b->gameObject().position() - s.com);
    float m = std::max(b->mass, 1e-4f);
    s.invMass = 1 / m;
    s.v = b->velocity;
    s.w = b->angularVelocity;
    Vec3 unit = volumes_[i] > 0 ? inertias_[i] : Vec3::one() * 0.1f;
    if (!b->freezeRotation)
        s.invInertia = {1 / std::max(m * unit.x, 1e-6f), 1 / std::max(m * unit.y, 1e-6f),
                        1 / std::max(m * unit.z, 1e-6f)};
    s.updateInertia();
}

void StepBodies::wake(Rigidbody& body) {
    if (!body.isSleeping()) return;
    auto wakeOne = [&](Rigidbody& b) {
        b.wakeUp();
        if (b.sim_.step == step_ && isDynamic(&b)) activate(b.sim_.slot);
    };
    wakeOne(body);
    std::vector<Ref<Rigidbody>>* island = islands_.find(body.sim_.island);
    if (!island) return;
    std::vector<Ref<Rigidbody>> members = std::move(*island);
    islands_.erase(body.sim_.island);
    for (const Ref<Rigidbody>& ref : members) {
        Rigidbody* b = resolve(*world_, ref);
        if (b && b->isSleeping() && b->sim_.island == body.sim_.island) wakeOne(*b);
    }
}

bool StepBodies::moving(const StepCollider& e) const {
    if (!e.body || e.solver == 0) return false;
    const SolverBody& s = solver_[e.solver];
    return s.invMass > 0 && (s.v.length() > kStillSpeed || s.w.length() > kStillSpeed);
}

void StepBodies::writeBack() {
    for (size_t i = 1; i < solver_.size(); ++i) {
        const SolverBody& s = solver_[i];
        Rigidbody* b = bodies_[i];
        if (s.invMass <= 0) continue;
        b->velocity = s.v;
        b->angularVelocity = b->freezeRotation ? Vec3{} : s.w;
        GameObject& o = b->gameObject();
        if (!b->freezeRotation) o.setRotation(s.rotation);
        o.setPosition(s.com + o.rotation() * comOffsets_[i]);
    }
    // Recorded after every write, as moving a body also moves the bodies below it.
    for (size_t i = 1; i < bodies_.size(); ++i) {
        auto& sim = bodies_[i]->sim_;
        GameObject& o = bodies_[i]->gameObject();
        sim.writtenPosition = o.position();
        sim.writtenRotation = o.rotation();
        // The contacts just resolved are where the body stands, not a teleport.
        if (solver_[i].invMass > 0) sim.testedPosition = sim.writtenPosition;
    }
}

void StepBodies::updateSleep(const std::vector<ContactConstraint>& contacts) {
    size_t n = bodies_.size();
    group_.resize(n);
    for (size_t i = 0; i < n; ++i) group_[i] = static_cast<int>(i);
    // Bodies the solver moved, touching one another; the ground and resting bodies join no group.
    for (const ContactConstraint& c : contacts) {
        if (solver_[c.a].invMass <= 0 || solver_[c.b].invMass <= 0) continue;
        int a = groupOf(group_, c.a), b = groupOf(group_, c.b);
        group_[std::max(a, b)] = std::min(a, b);
    }
    // A group stays awake while any of its bodies has moved lately: the fewest still steps of its
    // bodies, kept at its first slot.
    std::vector<int>& fewest = fewestStill_;
    fewest.assign(n, kStillSteps);
    for (size_t i = 1; i < n; ++i) {
        Rigidbody* b = bodies_[i];
        if (solver_[i].invMass <= 0) continue;
        bool still = b->velocity.length() < kStillSpeed && b->angularVelocity.length() < kStillSpeed;
        b->sim_.stillSteps = still ? b->sim_.stillSteps + 1 : 0;
        int g = groupOf(group_, static_cast<int>(i));
        fewest[g] = std::min(fewest[g], b->sim_.stillSteps);
    }
    for (size_t i = 1; i < n; ++i) {
        Rigidbody* b = bodies_[i];
        if (solver_[i].invMass <= 0) continue;
        int g = groupOf(group_, static_cast<int>(i));
        if (fewest[g] < kStillSteps) continue;
        // Numbered by the group's first slot, as it falls asleep.
        uint64_t island = nextIsland_ + static_cast<uint64_t>(g);
        islands_[island].emplace_back(b);
        b->sim_.island = island;
        b->sim_.sleeping = true;
        b->velocity = {};
        b->angularVelocity = {};
    }
    nextIsland_ += n;
}

} // namespace rt
