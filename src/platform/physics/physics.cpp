#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numeric>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/physics/geometry.h"

namespace rt {
namespace {

constexpr float kMargin = 0.02f;    // contacts are kept this far apart, so resting ones persist
constexpr float kTouch = 0.01f;     // nearer than this, two solids are touching
constexpr float kStillSpeed = 0.1f; // slower than this for kStillSteps, a body falls asleep
constexpr int kStillSteps = 25;
constexpr float kMatch = 0.05f;       // a contact point this near last step's carries its push over
constexpr uint64_t kForgetEvery = 64; // steps
// Past these, float steps lose the game's scale and products of positions overflow: a body is stopped.
constexpr float kWorldBound = 1e6f; // world units from the origin
constexpr float kSpeedBound = 1e5f; // world units (or radians) per second
// Rays skip colliders whose box they miss by more than rounding could account for.
constexpr float kRayCullPad = 0.01f;
constexpr float kRayCullScale = 1e-4f;

bool isDynamic(const Rigidbody* body) { return body && !body->isKinematic; }

bool same(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool same(Quat a, Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

Bounds merged(Bounds a, Bounds b) {
    return {{std::min(a.lo.x, b.lo.x), std::min(a.lo.y, b.lo.y), std::min(a.lo.z, b.lo.z)},
            {std::max(a.hi.x, b.hi.x), std::max(a.hi.y, b.hi.y), std::max(a.hi.z, b.hi.z)}};
}

float comp(Vec3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

std::string describe(Vec3 v) {
    char text[96];
    std::snprintf(text, sizeof text, "%g, %g, %g", v.x, v.y, v.z);
    return text;
}

// Written so that a NaN is outside too.
bool within(Vec3 v, float bound) {
    return std::fabs(v.x) <= bound && std::fabs(v.y) <= bound && std::fabs(v.z) <= bound;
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

// The component behind a handle, looked up in the world being stepped.
template <class T> T* resolve(const World& world, const Ref<T>& ref) {
    return static_cast<T*>(world.component(ref.id()));
}

// Active in the hierarchy already leaves out the trees kept as templates.
bool inScene(const Component& c) { return c.isActiveAndEnabled(); }

} // namespace

PhysicsSystem* PhysicsSystem::current() {
    Engine* e = Engine::current();
    return e ? e->system<PhysicsSystem>() : nullptr;
}

void PhysicsSystem::add(Collider& collider) {
    // Before the first step the scan finds every collider woken so far.
    if (!scanned_) return;
    if (collider.order_.value == 0) collider.order_.value = nextOrder_++;
    colliders_.emplace_back(&collider);
    shapes_.emplace_back();
}

void PhysicsSystem::add(Rigidbody& body) {
    if (scanned_) bodies_.emplace_back(&body);
}

void PhysicsSystem::refresh(World& world) {
    if (!scanned_) {
        scanned_ = true;
        colliders_.clear();
        bodies_.clear();
        for (Component* c : world.ordered()) {
            if (!c->awoken()) continue;
            if (auto* collider = dynamic_cast<Collider*>(c)) add(*collider);
            if (auto* body = dynamic_cast<Rigidbody*>(c)) add(*body);
        }
    }
    size_t known = colliders_.size();
    std::erase_if(colliders_, [&](const Ref<Collider>& r) { return !resolve(world, r); });
    std::erase_if(bodies_, [&](const Ref<Rigidbody>& r) { return !resolve(world, r); });
    if (colliders_.size() != known || shapes_.size() != colliders_.size())
        shapes_.assign(colliders_.size(), {});
}

const Shape& PhysicsSystem::shapeOf(size_t i, const Collider& c) {
    KnownShape& k = shapes_[i];
    Collider::ShapeInputs inputs = c.shapeInputs();
    uint64_t placement = c.gameObject().placementVersion();
    if (k.placement != placement || std::memcmp(&k.inputs, &inputs, sizeof inputs) != 0) {
        k.placement = placement;
        k.inputs = inputs;
        Shape shape = c.worldShape();
        if (k.made != 0 && std::memcmp(&shape, &k.shape, sizeof shape) == 0) return k.shape;
        k.shape = shape;
        k.made = nextShape_++;
        Bounds b;
        if (shape.kind == Shape::Box) {
            k.axes = boxAxes(shape);
            b = boundsOf(shape, k.axes);
        } else {
            b = boundsOf(shape);
        }
        k.box = b;
        float extent = std::max({std::abs(b.lo.x), std::abs(b.lo.y), std::abs(b.lo.z), std::abs(b.hi.x),
                                 std::abs(b.hi.y), std::abs(b.hi.z)});
        Vec3 pad = Vec3::one() * (kRayCullPad + kRayCullScale * extent);
        k.bounds = {b.lo - pad, b.hi + pad};
    }
    return k.shape;
}

void PhysicsSystem::wake(Rigidbody& body) {
    if (!body.isSleeping()) return;
    body.wakeUp();
    if (body.sim_.step == step_ && isDynamic(&body)) activate(body.sim_.slot);
}

void PhysicsSystem::prepareBodies(const World& world, float dt) {
    solverBodies_.assign(1, SolverBody{});
    stepBodies_.assign(1, nullptr);
    comOffsets_.assign(1, Vec3{});
    travels_.assign(1, Vec3{});
    volumes_.assign(1, 0);
    inertias_.assign(1, Vec3{});
    for (const Ref<Rigidbody>& ref : bodies_) {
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
        sim.slot = static_cast<int>(solverBodies_.size());
        travels_.push_back(p - sim.testedPosition);
        sim.testedPosition = p;
        if (!within(p, kWorldBound)) travels_.back() = {};
        if (isDynamic(b) && !b->isSleeping() &&
            (!within(p, kWorldBound) || !within(b->velocity, kSpeedBound) ||
             !within(b->angularVelocity, kSpeedBound))) {
            logWarning("physics: " + o.path() + " is beyond the bounds of the world (at " + describe(p) +
                       ", moving at " + describe(b->velocity) + "); it is stopped and put to sleep");
            b->velocity = {};
            b->angularVelocity = {};
            sim.sleeping = true;
            sim.stillSteps = 0;
        }

        bool active = isDynamic(b) && !b->isSleeping();
        if (active) {
            Vec3 dv = sim.force * dt;
            if (b->useGravity) dv += kGravity * dt;
            b->velocity = (b->velocity + dv) * (1 / (1 + std::max(0.0f, b->drag) * dt));
            b->angularVelocity =
                (b->angularVelocity + sim.torque * dt) * (1 / (1 + std::max(0.0f, b->angularDrag) * dt));
            if (b->freezeRotation) b->angularVelocity = {};
        }
        sim.force = {};
        sim.torque = {};
        SolverBody s;
        s.com = p; // moved to the centre of mass once the colliders are known
        s.rotation = q;
        solverBodies_.push_back(s);
        stepBodies_.push_back(b);
        comOffsets_.push_back({});
        volumes_.push_back(0);
        inertias_.push_back({});
    }
}

void PhysicsSystem::gather(const World& world, float dt) {
    entries_.clear();
    std::vector<Vec3>& weighted = weighted_;
    weighted.assign(solverBodies_.size(), Vec3{});
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = resolve(world, colliders_[i]);
        if (!inScene(*c) || c->gameObject().destroyed()) continue;
        const Shape& shape = shapeOf(i, *c);
        const KnownShape& known = shapes_[i];
        Entry& e =
            entries_.emplace_back(c, c->attachedRigidbody(), shape,
                                  shape.kind == Shape::Box ? &known.axes : nullptr, known.made, known.box);
        if (e.body && e.body->sim_.step != step_) e.body = nullptr; // not awake yet
        e.owner = e.body ? &e.body->gameObject() : &c->gameObject();
        if (e.body) {
            e.solver = e.body->sim_.slot;
            e.travel = travels_[e.solver];
            if (!c->isTrigger) {
                float v = volumeOf(e.shape);
                volumes_[e.solver] += v;
                weighted[e.solver] += e.shape.centre() * v;
            }
        }
    }
    for (size_t i = 1; i < solverBodies_.size(); ++i)
        if (volumes_[i] > 0) solverBodies_[i].com = weighted[i] * (1 / volumes_[i]);
    for (const Entry& e : entries_) {
        if (!e.body || e.trigger || volumes_[e.solver] <= 0) continue;
        const SolverBody& s = solverBodies_[e.solver];
        float share = volumeOf(e.shape) / volumes_[e.solver];
        Vec3 d = s.rotation.conjugate() * (e.shape.centre() - s.com);
        Vec3 shift{d.y * d.y + d.z * d.z, d.x * d.x + d.z * d.z, d.x * d.x + d.y * d.y};
        inertias_[e.solver] += (unitInertia(e.shape, s.rotation) + shift) * share;
    }
    finishBodies();
    for (Entry& e : entries_) {
        const SolverBody& s = solverBodies_[e.solver];
        e.reach = e.body && s.invMass > 0 ? s.v.length() * dt : 0;
        // Until now `bounds` holds the box around the shape where it stands.
        Bounds b =
            same(e.travel, Vec3{}) ? e.bounds : merged(e.bounds, boundsOf(e.shape.moved(e.travel * -1)));
        Vec3 grow = Vec3::one() * (e.reach + kMargin);
        e.bounds = {b.lo - grow, b.hi + grow};
    }
}

void PhysicsSystem::finishBodies() {
    for (size_t i = 1; i < solverBodies_.size(); ++i) {
        SolverBody& s = solverBodies_[i];
        Rigidbody* b = stepBodies_[i];
        comOffsets_[i] = s.rotation.conjugate() * (b->gameObject().position() - s.com);
        if (isDynamic(b) && !b->isSleeping()) activate(static_cast<int>(i));
    }
}

void PhysicsSystem::activate(int i) {
    SolverBody& s = solverBodies_[i];
    Rigidbody* b = stepBodies_[i];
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

bool PhysicsSystem::moving(const Entry& e) const {
    if (!e.body || e.solver == 0) return false;
    const SolverBody& s = solverBodies_[e.solver];
    return s.invMass > 0 && (s.v.length() > kStillSpeed || s.w.length() > kStillSpeed);
}

void PhysicsSystem::pair(Entry& a, Entry& b, float dt) {
    if (b.order < a.order) return pair(b, a, dt);
    bool trigger = a.trigger || b.trigger;
    if (trigger ? !a.body && !b.body : !isDynamic(a.body) && !isDynamic(b.body)) return;
    PairKey key{a.order, b.order, trigger ? Kind::Trigger : Kind::Collision};
    auto met = [&] {
        now_.push_back({key, Touch{a.owner->id(), b.owner->id(), a.collider->gameObject().id(),
                                   b.collider->gameObject().id(), a.body ? a.body->id() : Id{},
                                   b.body ? b.body->id() : Id{}}});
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
    Vec3 closing = solverBodies_[a.solver].v - solverBodies_[b.solver].v;
    float margin = kMargin + closing.length() * dt;
    Narrow& known = narrow_[key];
    if (known.step == 0 || known.madeA != a.made || known.madeB != b.made ||
        std::memcmp(&known.margin, &margin, sizeof margin) != 0) {
        known.madeA = a.made;
        known.madeB = b.made;
        known.margin = margin;
        known.hit = collide(a.shape, b.shape, margin, known.manifold, {a.axes, b.axes, &known.separating});
    }
    known.step = step_;
    bool hit = known.hit;
    const Manifold& m = known.manifold;
    float nearest = hit ? m.points[0].separation : 1;
    for (int i = 1; i < m.count; ++i) nearest = std::min(nearest, m.points[i].separation);
    // A touching pair stays so until it is clearly apart, so resting neighbours do not flicker.
    bool touching = hit && nearest <= (holds(touching_, key) ? kMargin : kTouch);
    if (touching || swept()) met();
    if (!hit) return;
    if (touching) {
        if (a.body && moving(b)) wake(*a.body);
        if (b.body && moving(a)) wake(*b.body);
    }
    if (solverBodies_[a.solver].invMass <= 0 && solverBodies_[b.solver].invMass <= 0) return;
    PointImpulse warm[4];
    auto old = std::lower_bound(warm_.begin(), warm_.end(), key,
                                [](const Warm& w, const PairKey& k) { return w.key < k; });
    if (old != warm_.end() && old->key == key) {
        const SolverBody& sa = solverBodies_[a.solver];
        for (int i = 0; i < m.count; ++i) {
            Vec3 local = sa.rotation.conjugate() * (m.points[i].onA - sa.com);
            for (int j = 0; j < old->count; ++j)
                if (distance(local, old->localA[j]) < kMatch) warm[i] = old->impulse[j];
        }
    }
    makeConstraint(solverBodies_, a.solver, b.solver, m, warm, dt, constraints_.emplace_back());
    constraintKeys_.push_back(key);
}

bool PhysicsSystem::holds(const std::vector<Met>& sorted, const PairKey& key) {
    auto it = std::lower_bound(sorted.begin(), sorted.end(), key,
                               [](const Met& m, const PairKey& k) { return m.key < k; });
    return it != sorted.end() && it->key == key;
}

void PhysicsSystem::findContacts(float dt) {
    now_.clear();
    constraints_.clear();
    constraintKeys_.clear();
    // Sweep and prune along the axis the colliders spread most on.
    Vec3 lo = Vec3::one() * 1e30f, hi = Vec3::one() * -1e30f;
    for (const Entry& e : entries_) {
        Vec3 c = (e.bounds.lo + e.bounds.hi) * 0.5f;
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
    }
    Vec3 spread = hi - lo;
    int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : spread.y >= spread.z ? 1 : 2;
    // What the sweep reads of each collider, side by side.
    sortKeys_.resize(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i)
        sortKeys_[i] = {comp(entries_[i].bounds.lo, axis), entries_[i].order};
    auto before = [&](int i, int j) {
        const SortKey& x = sortKeys_[i];
        const SortKey& y = sortKeys_[j];
        if (x.from != y.from) return x.from < y.from;
        return x.order < y.order;
    };
    // The order is total, so last step's, put right by insertion (few move far), is the same as a
    // fresh sort.
    bool sameEntries = axis == sortedAxis_ && sortedFor_.size() == entries_.size() &&
                       std::equal(entries_.begin(), entries_.end(), sortedFor_.begin(),
                                  [](const Entry& e, const Collider* c) { return e.collider == c; });
    std::vector<int>& order = sorted_;
    if (sameEntries) {
        for (size_t i = 1; i < order.size(); ++i) {
            int moving = order[i];
            size_t j = i;
            for (; j > 0 && before(moving, order[j - 1]); --j) order[j] = order[j - 1];
            order[j] = moving;
        }
    } else {
        order.resize(entries_.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), before);
        sortedAxis_ = axis;
        sortedFor_.clear();
        for (const Entry& e : entries_) sortedFor_.push_back(e.collider);
    }
    // Two static colliders never pair, so a static one only looks ahead at the colliders of bodies:
    // long rows of course pieces side by side cost nothing.
    sweep_.clear();
    withBody_.clear();
    for (size_t i = 0; i < order.size(); ++i) {
        const Entry& e = entries_[order[i]];
        sweep_.push_back({e.bounds, sortKeys_[order[i]].from, comp(e.bounds.hi, axis), e.body, order[i]});
        if (e.body) withBody_.push_back(i);
    }
    size_t nextWithBody = 0;
    for (size_t i = 0; i < sweep_.size(); ++i) {
        const Sweep& a = sweep_[i];
        while (nextWithBody < withBody_.size() && withBody_[nextWithBody] <= i) ++nextWithBody;
        if (!a.body) {
            for (size_t k = nextWithBody; k < withBody_.size(); ++k) {
                const Sweep& b = sweep_[withBody_[k]];
                if (b.from > a.to) break;
                if (a.bounds.overlaps(b.bounds)) pair(entries_[a.entry], entries_[b.entry], dt);
            }
            continue;
        }
        for (size_t j = i + 1; j < sweep_.size(); ++j) {
            const Sweep& b = sweep_[j];
            if (b.from > a.to) break;
            if (a.body == b.body) continue;
            if (!a.bounds.overlaps(b.bounds)) continue;
            pair(entries_[a.entry], entries_[b.entry], dt);
        }
    }
    // Each pair is met once a step, so the keys are distinct.
    std::sort(now_.begin(), now_.end(), [](const Met& x, const Met& y) { return x.key < y.key; });
}

void PhysicsSystem::writeBack() {
    for (size_t i = 1; i < solverBodies_.size(); ++i) {
        const SolverBody& s = solverBodies_[i];
        Rigidbody* b = stepBodies_[i];
        if (s.invMass <= 0) continue;
        b->velocity = s.v;
        b->angularVelocity = b->freezeRotation ? Vec3{} : s.w;
        GameObject& o = b->gameObject();
        if (!b->freezeRotation) o.setRotation(s.rotation);
        o.setPosition(s.com + o.rotation() * comOffsets_[i]);
    }
    // Recorded after every write, as moving a body also moves the bodies below it.
    for (size_t i = 1; i < stepBodies_.size(); ++i) {
        auto& sim = stepBodies_[i]->sim_;
        GameObject& o = stepBodies_[i]->gameObject();
        sim.writtenPosition = o.position();
        sim.writtenRotation = o.rotation();
        // The contacts just resolved are where the body stands, not a teleport.
        if (solverBodies_[i].invMass > 0) sim.testedPosition = sim.writtenPosition;
    }
}

void PhysicsSystem::updateSleep() {
    for (size_t i = 1; i < stepBodies_.size(); ++i) {
        Rigidbody* b = stepBodies_[i];
        if (solverBodies_[i].invMass <= 0) continue;
        if (b->velocity.length() < kStillSpeed && b->angularVelocity.length() < kStillSpeed) {
            if (++b->sim_.stillSteps >= kStillSteps) {
                b->sim_.sleeping = true;
                b->velocity = {};
                b->angularVelocity = {};
            }
        } else {
            b->sim_.stillSteps = 0;
        }
    }
}

void PhysicsSystem::fixedStep(World& world, float dt) {
    ++step_;
    refresh(world);
    prepareBodies(world, dt);
    gather(world, dt);
    findContacts(dt);
    // Results of pairs not met this step are let go only now and then: one is reused only for the
    // very same shapes and reach, when it is what a fresh test would find.
    if (step_ % kForgetEvery == 0)
        narrow_.eraseIf([&](const PairKey&, const Narrow& n) { return n.step != step_; });
    solveContacts(solverBodies_, constraints_, dt, velocityLanes_);
    warm_.resize(constraints_.size());
    for (size_t i = 0; i < constraints_.size(); ++i) {
        const ContactConstraint& c = constraints_[i];
        Warm& w = warm_[i];
        w.key = constraintKeys_[i];
        w.count = c.count;
        for (int j = 0; j < c.count; ++j) {
            w.localA[j] = c.points[j].localA;
            w.impulse[j] = c.points[j].impulse;
        }
    }
    // A pair is met at most once a step, so the keys are distinct.
    std::sort(warm_.begin(), warm_.end(), [](const Warm& x, const Warm& y) { return x.key < y.key; });
    writeBack();
    updateSleep();
    deliver(world);
}

void PhysicsSystem::tell(World& world, Id ownerId, Id otherId, void (Component::*hook)(GameObject&),
                         const char* name) {
    GameObject* owner = world.object(ownerId);
    GameObject* other = world.object(otherId);
    if (!owner || !other || owner->destroyed()) return;
    // Copied, as a callback may add or remove components, into storage borrowed from call to call
    // (a call from within a callback finds none and makes its own).
    std::vector<Component*> listeners = std::move(listeners_);
    listeners.assign(owner->components().begin(), owner->components().end());
    for (Component* c : listeners) {
        if (!world.component(c->id()) || !c->isActiveAndEnabled()) continue;
        Engine::contained(*c, name, [&] { (c->*hook)(*other); });
    }
    listeners_ = std::move(listeners);
}

void PhysicsSystem::deliver(World& world) {
    before_.swap(touching_);
    touching_ = now_;
    auto began = [&](Kind kind) {
        std::vector<Touch> out;
        for (const Met& m : now_)
            if (m.key.kind == kind && !holds(before_, m.key)) out.push_back(m.touch);
        return out;
    };
    auto ended = [&](Kind kind) {
        std::vector<Touch> out;
        for (const Met& m : before_)
            if (m.key.kind == kind && !holds(now_, m.key)) out.push_back(m.touch);
        return out;
    };
    std::vector<Touch> enter = began(Kind::Trigger), begin = began(Kind::Collision),
                       end = ended(Kind::Collision), exit = ended(Kind::Trigger);
    // What rested on a vanished contact must fall again.
    for (const Touch& t : end)
        for (Id id : {t.bodyA, t.bodyB})
            if (auto* body = dynamic_cast<Rigidbody*>(world.component(id))) body->wakeUp();
    // Each side is told on the collider's own object and, when that differs, on its body's object.
    auto both = [&](const Touch& t, bool trigger, void (Component::*hook)(GameObject&), const char* name) {
        Id otherOfA = trigger ? t.objectB : t.ownerB, otherOfB = trigger ? t.objectA : t.ownerA;
        tell(world, t.objectA, otherOfA, hook, name);
        if (!(t.ownerA == t.objectA)) tell(world, t.ownerA, otherOfA, hook, name);
        tell(world, t.objectB, otherOfB, hook, name);
        if (!(t.ownerB == t.objectB)) tell(world, t.ownerB, otherOfB, hook, name);
    };
    for (const Touch& t : enter) both(t, true, &Component::onTriggerEnter, "onTriggerEnter");
    for (const Touch& t : begin) both(t, false, &Component::onCollisionEnter, "onCollisionEnter");
    for (const Touch& t : end) both(t, false, &Component::onCollisionExit, "onCollisionExit");
    for (const Touch& t : exit) both(t, true, &Component::onTriggerExit, "onTriggerExit");
}

void PhysicsSystem::sceneUnloading(World&) {
    colliders_.clear();
    shapes_.clear();
    bodies_.clear();
    scanned_ = false;
    touching_.clear();
    now_.clear();
    before_.clear();
    warm_.clear();
    narrow_.clear();
    entries_.clear();
    sortedFor_.clear();
    sorted_.clear();
    stepBodies_.clear();
}

bool PhysicsSystem::raycast(World& world, Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit) {
    float len = direction.length();
    if (len < 1e-9f || !(maxDistance > 0)) return false;
    refresh(world);
    Vec3 dir = direction * (1 / len);
    // Whatever the ray can hit lies in the box around its length.
    Vec3 end = origin + dir * maxDistance;
    float extent = std::max({std::abs(origin.x), std::abs(origin.y), std::abs(origin.z), std::abs(end.x),
                             std::abs(end.y), std::abs(end.z)});
    Vec3 pad = Vec3::one() * (kRayCullPad + kRayCullScale * extent);
    Bounds reach{Vec3{std::min(origin.x, end.x), std::min(origin.y, end.y), std::min(origin.z, end.z)} - pad,
                 Vec3{std::max(origin.x, end.x), std::max(origin.y, end.y), std::max(origin.z, end.z)} + pad};
    float best = -1;
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i].get();
        if (!inScene(*c) || c->gameObject().destroyed()) continue;
        const Shape& shape = shapeOf(i, *c);
        if (!reach.overlaps(shapes_[i].bounds)) continue;
        Vec3 normal;
        float t = rayDistance(shape, origin, dir, &normal);
        if (t < 0 || t > maxDistance || (best >= 0 && t >= best)) continue;
        best = t;
        if (hit) {
            Rigidbody* body = c->attachedRigidbody();
            hit->object = ObjectRef(body ? &body->gameObject() : &c->gameObject());
            hit->point = origin + dir * t;
            hit->normal = normal;
            hit->distance = t;
            hit->collider = Ref<Collider>(c);
        }
    }
    return best >= 0;
}

void installPhysics(Engine& engine) {
    if (!engine.system<PhysicsSystem>()) engine.addSystem(std::make_unique<PhysicsSystem>());
}

bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit) {
    PhysicsSystem* physics = PhysicsSystem::current();
    return physics && physics->raycast(world(), origin, direction, maxDistance, hit);
}

} // namespace rt
