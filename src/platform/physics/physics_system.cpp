#include "platform/physics/physics_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/world.h"

namespace rt {
namespace {

constexpr float kMargin = 0.02f;      // contacts are kept this far apart, so resting ones persist
constexpr float kTouch = 0.01f;       // nearer than this, two solids are touching
constexpr uint64_t kForgetEvery = 64; // steps

Bounds merged(Bounds a, Bounds b) {
    return {{std::min(a.lo.x, b.lo.x), std::min(a.lo.y, b.lo.y), std::min(a.lo.z, b.lo.z)},
            {std::max(a.hi.x, b.hi.x), std::max(a.hi.y, b.hi.y), std::max(a.hi.z, b.hi.z)}};
}

// Whether `mover` met `other` on the way along its travel, between where it was last tested and
// where it stands: tested in steps short enough that neither can be skipped over.
bool sweptOverlap(const Shape& mover, Vec3 travel, const Shape& other) {
    float length = travel.length();
    if (length < 1e-6f) return false;
    float stepLength = 0.5f * std::min(mover.thickness(), other.thickness());
    // Compared as a float first: an overflowing travel must not reach the conversion.
    float wanted = std::ceil(length / std::max(stepLength, 1e-3f));
    int steps = wanted < 256 ? std::max(static_cast<int>(wanted), 1) : 256;
    for (int i = 1; i < steps; ++i) {
        float back = 1 - static_cast<float>(i) / steps;
        if (overlap(mover.moved(travel * -back), other)) return true;
    }
    return false;
}

// The engine asked about last and its physics: rays ask many times a frame, and an engine's
// systems live as long as it does.
struct Found {
    const Engine* engine = nullptr;
    PhysicsSystem* physics = nullptr;
} gFound;

} // namespace

PhysicsSystem::~PhysicsSystem() {
    if (gFound.physics == this) gFound = {};
}

PhysicsSystem* PhysicsSystem::current() {
    Engine* e = Engine::current();
    return e ? of(*e) : nullptr;
}

PhysicsSystem* PhysicsSystem::of(Engine& engine) {
    if (gFound.engine != &engine) {
        PhysicsSystem* physics = engine.system<PhysicsSystem>();
        if (!physics) return nullptr;
        gFound = {&engine, physics};
    }
    return gFound.physics;
}

void PhysicsSystem::gather(const World& world, float dt) {
    colliders_.clear();
    const std::vector<Ref<Collider>>& known = scene_.colliders();
    for (size_t i = 0; i < known.size(); ++i) {
        Collider* c = resolve(world, known[i]);
        if (!inScene(*c) || c->gameObject().destroyed()) continue;
        const Shape& shape = scene_.shapeOf(i, *c);
        const CachedShape& cached = scene_.cached(i);
        StepCollider& e = colliders_.emplace_back(c, c->attachedRigidbody(), shape,
                                                  shape.kind == Shape::Box ? &cached.axes : nullptr,
                                                  cached.made, cached.box);
        bodies_.attach(e);
        e.resting = (!e.body || e.body->isSleeping()) && cached.made < shapesBefore_;
    }
    bodies_.finishMass(colliders_);
    for (StepCollider& e : colliders_) {
        const SolverBody& s = bodies_[e.solver];
        e.reach = e.body && s.invMass > 0 ? s.v.length() * dt : 0;
        // Until now `bounds` holds the box around the shape where it stands. Where it came from, a box
        // has the axes it has now.
        Bounds b = e.bounds;
        if (!same(e.travel, Vec3{})) {
            Shape from = e.shape.moved(e.travel * -1);
            b = merged(b, e.axes ? boundsOf(from, *e.axes) : boundsOf(from));
        }
        Vec3 grow = Vec3::one() * (e.reach + kMargin);
        e.bounds = {b.lo - grow, b.hi + grow};
    }
}

void PhysicsSystem::pair(StepCollider& a, StepCollider& b, float dt) {
    if (b.order < a.order) return pair(b, a, dt);
    bool trigger = a.trigger || b.trigger;
    if (trigger ? !a.body && !b.body : !isDynamic(a.body) && !isDynamic(b.body)) return;
    PairKey key{a.order, b.order, trigger ? PairKind::Trigger : PairKind::Collision};
    auto met = [&] {
        events_.meet(key, {a.owner->id(), b.owner->id(), a.collider->gameObject().id(),
                           b.collider->gameObject().id(), a.body ? a.body->id() : Id{},
                           b.body ? b.body->id() : Id{}});
    };
    // Neither sweep can find anything when the two came no way relative to each other.
    auto swept = [&] {
        Vec3 relative = a.travel - b.travel;
        return !(relative.length() < 1e-6f) &&
               (sweptOverlap(a.shape, relative, b.shape) || sweptOverlap(b.shape, relative * -1, a.shape));
    };
    if (trigger) {
        if (overlap(a.shape, b.shape) || swept()) met();
        return;
    }
    // Speculative reach: how far the two may close on each other within the step.
    Vec3 closing = bodies_[a.solver].v - bodies_[b.solver].v;
    float margin = kMargin + closing.length() * dt;
    const ContactTest& test = contacts_.test(key, a, b, margin, step_);
    bool hit = test.hit;
    const Manifold& m = test.manifold;
    float nearest = hit ? m.points[0].separation : 1;
    for (int i = 1; i < m.count; ++i) nearest = std::min(nearest, m.points[i].separation);
    // A touching pair stays so until it is clearly apart, so resting neighbours do not flicker.
    bool touching = hit && nearest <= (events_.touchedLastStep(key) ? kMargin : kTouch);
    if (touching || swept()) met();
    if (!hit) return;
    if (touching) {
        if (a.body && bodies_.moving(b)) bodies_.wake(*a.body);
        if (b.body && bodies_.moving(a)) bodies_.wake(*b.body);
    }
    if (bodies_[a.solver].invMass <= 0 && bodies_[b.solver].invMass <= 0) return;
    ContactConstraint& c = constraints_.emplace_back();
    makeConstraint(bodies_.solver(), a.solver, b.solver, m, dt, c);
    contacts_.warmStart(key, c);
    constraintKeys_.push_back(key);
}

void PhysicsSystem::findContacts(float dt) {
    events_.startStep();
    constraints_.clear();
    constraintKeys_.clear();
    // Resting pairs are not found by the sweep: what touched last step touches still.
    restingByOrder_.clear();
    for (const StepCollider& e : colliders_) restingByOrder_.emplace_back(e.order, e.resting);
    std::sort(restingByOrder_.begin(), restingByOrder_.end());
    auto resting = [&](uint64_t order) {
        auto it = std::lower_bound(restingByOrder_.begin(), restingByOrder_.end(), std::pair{order, false});
        return it != restingByOrder_.end() && it->first == order && it->second;
    };
    events_.keepTouching([&](const PairKey& key) { return resting(key.a) && resting(key.b); });
    for (auto [i, j] : broadPhase_.candidates(colliders_)) pair(colliders_[i], colliders_[j], dt);
    events_.finishStep();
}

void PhysicsSystem::fixedStep(World& world, float dt) {
    ++step_;
    scene_.refresh(world);
    bodies_.prepare(world, scene_.bodies(), step_, dt);
    gather(world, dt);
    shapesBefore_ = scene_.nextShape();
    rays_.stepped();
    findContacts(dt);
    // Results of pairs not met this step are let go only now and then: one is reused only for the
    // very same shapes and reach, when it is what a fresh test would find.
    if (step_ % kForgetEvery == 0) contacts_.forgetOthers(step_);
    solveContacts(bodies_.solver(), constraints_, dt, velocityLanes_);
    contacts_.remember(constraints_, constraintKeys_);
    bodies_.writeBack();
    bodies_.updateSleep(constraints_);
    events_.deliver(world);
}

void PhysicsSystem::sceneUnloading(World&) {
    scene_.clear();
    rays_.clear();
    events_.clear();
    contacts_.clear();
    colliders_.clear();
    broadPhase_.clear();
    bodies_.clear();
    shapesBefore_ = 0;
}

PhysicsSystem::StepCounts PhysicsSystem::lastStepCounts() const {
    StepCounts counts{constraints_.size(), 0};
    for (const ContactConstraint& c : constraints_) counts.points += static_cast<size_t>(c.count);
    return counts;
}

} // namespace rt
