#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"

namespace rt {
namespace {

uint64_t key(Id id) { return (static_cast<uint64_t>(id.generation) << 32) | id.index; }

bool isDynamic(const Rigidbody* body) { return body && !body->isKinematic; }

float inverseMass(const Rigidbody* body) { return isDynamic(body) ? 1 / std::max(body->mass, 1e-4f) : 0; }

Bounds merged(Bounds a, Bounds b) {
    return {{std::min(a.lo.x, b.lo.x), std::min(a.lo.y, b.lo.y), std::min(a.lo.z, b.lo.z)},
            {std::max(a.hi.x, b.hi.x), std::max(a.hi.y, b.hi.y), std::max(a.hi.z, b.hi.z)}};
}

// Whether `mover` met `other` anywhere along its travel this step: tested in steps short enough that
// neither can be skipped over.
bool sweptOverlap(const Shape& mover, Vec3 travel, const Shape& other) {
    float length = travel.length();
    if (length < 1e-6f) return false;
    float stepLength = 0.5f * std::min(mover.thickness(), other.thickness());
    int steps = std::clamp(static_cast<int>(std::ceil(length / std::max(stepLength, 1e-3f))), 1, 256);
    for (int i = 0; i < steps; ++i) {
        float back = 1 - static_cast<float>(i) / steps;
        if (overlap(mover.moved(travel * -back), other)) return true;
    }
    return false;
}

template <class C> void collect(World& world, std::vector<Collider*>& out) {
    for (Component* c : world.componentsOf(Registry::of<C>()))
        if (c->isActiveAndEnabled() && !c->gameObject().destroyed()) out.push_back(static_cast<Collider*>(c));
}

std::vector<Collider*> allColliders(World& world) {
    std::vector<Collider*> out;
    collect<BoxCollider>(world, out);
    collect<SphereCollider>(world, out);
    collect<CapsuleCollider>(world, out);
    return out;
}

void tell(World& world, Id ownerId, Id otherId, void (Component::*hook)(GameObject&), const char* name) {
    GameObject* owner = world.object(ownerId);
    GameObject* other = world.object(otherId);
    if (!owner || !other || owner->destroyed()) return;
    // Copy: a callback may add or remove components.
    std::vector<Component*> listeners = owner->components();
    for (Component* c : listeners) {
        if (!world.component(c->id()) || !c->isActiveAndEnabled()) continue;
        Engine::contained(*c, name, [&] { (c->*hook)(*other); });
    }
}

} // namespace

void PhysicsSystem::integrate(World& world, float dt, std::map<uint64_t, Vec3>& travel) {
    std::map<uint64_t, Pose> seen;
    for (Component* c : world.componentsOf(Registry::of<Rigidbody>())) {
        auto* body = static_cast<Rigidbody*>(c);
        if (!body->isActiveAndEnabled()) continue;
        GameObject& o = body->gameObject();
        uint64_t id = key(body->id());
        Vec3 start = o.position();
        // Moved by code (or with its parent) since the last step: a teleport, swept like motion.
        if (auto old = poses_.find(id); old != poses_.end()) start = old->second.position;
        if (isDynamic(body)) {
            body->velocity += body->takePendingForce(dt);
            if (body->useGravity) body->velocity += kGravity * dt;
            body->velocity *= 1 / (1 + std::max(0.0f, body->drag) * dt);
            body->angularVelocity *= 1 / (1 + std::max(0.0f, body->angularDrag) * dt);
            if (body->velocity.length() > 0) o.setPosition(o.position() + body->velocity * dt);
            float spin = body->angularVelocity.length();
            if (!body->freezeRotation && spin > 1e-6f)
                o.setRotation(Quat::axisAngle(body->angularVelocity * (1 / spin), spin * dt * 57.2957795f) *
                              o.rotation());
        } else {
            body->takePendingForce(dt);
        }
        travel[id] = o.position() - start;
        seen[id] = {o.position(), o.rotation()};
    }
    poses_ = std::move(seen);
}

std::vector<PhysicsSystem::Entry> PhysicsSystem::gather(World& world,
                                                        const std::map<uint64_t, Vec3>& travel) const {
    std::vector<Entry> entries;
    for (Collider* c : allColliders(world)) {
        Entry e{c, c->attachedRigidbody(), nullptr, c->worldShape(), {}, {}};
        if (e.body && !e.body->isActiveAndEnabled()) e.body = nullptr;
        e.owner = e.body ? &e.body->gameObject() : &c->gameObject();
        if (e.body)
            if (auto t = travel.find(key(e.body->id())); t != travel.end()) e.travel = t->second;
        e.bounds = merged(boundsOf(e.shape), boundsOf(e.shape.moved(e.travel * -1)));
        entries.push_back(e);
    }
    // Sweep and prune along x: a pair can only touch when their x ranges meet.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.bounds.lo.x != b.bounds.lo.x) return a.bounds.lo.x < b.bounds.lo.x;
        return key(a.collider->id()) < key(b.collider->id());
    });
    return entries;
}

void PhysicsSystem::fixedStep(World& world, float dt) {
    std::map<uint64_t, Vec3> travel;
    integrate(world, dt, travel);
    std::vector<Entry> entries = gather(world, travel);

    std::map<Pair, Touch> now;
    for (size_t i = 0; i < entries.size(); ++i) {
        for (size_t j = i + 1; j < entries.size() && entries[j].bounds.lo.x <= entries[i].bounds.hi.x; ++j) {
            Entry& a = entries[i];
            Entry& b = entries[j];
            if (a.owner == b.owner || !a.bounds.overlaps(b.bounds)) continue;
            bool trigger = a.collider->isTrigger || b.collider->isTrigger;
            if (trigger ? !(a.body || b.body) : !(isDynamic(a.body) || isDynamic(b.body))) continue;
            Penetration push;
            bool atEnd = overlap(a.shape, b.shape, &push);
            bool met = atEnd || sweptOverlap(a.shape, a.travel - b.travel, b.shape) ||
                       sweptOverlap(b.shape, b.travel - a.travel, a.shape);
            if (!met) continue;
            Pair pair = std::minmax(key(a.collider->id()), key(b.collider->id()));
            bool aFirst = pair.first == key(a.collider->id());
            const Entry& first = aFirst ? a : b;
            const Entry& second = aFirst ? b : a;
            now[pair] = Touch{first.owner->id(), second.owner->id(), first.collider->gameObject().id(),
                              second.collider->gameObject().id(), trigger};
            if (trigger || !atEnd) continue;
            // Keep solid colliders apart: push the dynamic side(s) out and stop the approach.
            float wa = inverseMass(a.body), wb = inverseMass(b.body);
            if (wa + wb <= 0) continue;
            Vec3 n = push.normal;
            float share = push.depth / (wa + wb);
            if (wa > 0) a.owner->setPosition(a.owner->position() + n * (share * wa));
            if (wb > 0) b.owner->setPosition(b.owner->position() - n * (share * wb));
            Vec3 va = a.body ? a.body->velocity : Vec3{}, vb = b.body ? b.body->velocity : Vec3{};
            float closing = dot(va - vb, n);
            if (closing < 0) {
                if (wa > 0) a.body->velocity -= n * (closing * wa / (wa + wb));
                if (wb > 0) b.body->velocity += n * (closing * wb / (wa + wb));
            }
        }
    }
    // The pushes are where the bodies now stand, not teleports.
    for (auto& [id, pose] : poses_) {
        if (Component* c = world.component(Id{static_cast<uint32_t>(id), static_cast<uint32_t>(id >> 32)})) {
            pose.position = c->gameObject().position();
            pose.rotation = c->gameObject().rotation();
        }
    }
    deliver(world, now);
}

void PhysicsSystem::deliver(World& world, const std::map<Pair, Touch>& now) {
    std::map<Pair, Touch> before = std::move(touching_);
    touching_ = now;
    auto began = [&](bool trigger) {
        std::vector<Touch> out;
        for (const auto& [pair, t] : now)
            if (t.trigger == trigger && !before.count(pair)) out.push_back(t);
        return out;
    };
    auto ended = [&](bool trigger) {
        std::vector<Touch> out;
        for (const auto& [pair, t] : before)
            if (t.trigger == trigger && !now.count(pair)) out.push_back(t);
        return out;
    };
    for (const Touch& t : began(true)) {
        tell(world, t.ownerA, t.objectB, &Component::onTriggerEnter, "onTriggerEnter");
        tell(world, t.ownerB, t.objectA, &Component::onTriggerEnter, "onTriggerEnter");
    }
    for (const Touch& t : began(false)) {
        tell(world, t.ownerA, t.ownerB, &Component::onCollisionEnter, "onCollisionEnter");
        tell(world, t.ownerB, t.ownerA, &Component::onCollisionEnter, "onCollisionEnter");
    }
    for (const Touch& t : ended(false)) {
        tell(world, t.ownerA, t.ownerB, &Component::onCollisionExit, "onCollisionExit");
        tell(world, t.ownerB, t.ownerA, &Component::onCollisionExit, "onCollisionExit");
    }
    for (const Touch& t : ended(true)) {
        tell(world, t.ownerA, t.objectB, &Component::onTriggerExit, "onTriggerExit");
        tell(world, t.ownerB, t.objectA, &Component::onTriggerExit, "onTriggerExit");
    }
}

void PhysicsSystem::sceneUnloading(World&) {
    poses_.clear();
    touching_.clear();
}

bool PhysicsSystem::raycast(World& world, Vec3 origin, Vec3 direction, float maxDistance,
                            RaycastHit* hit) const {
    float len = direction.length();
    if (len < 1e-9f || !(maxDistance > 0)) return false;
    Vec3 dir = direction * (1 / len);
    float best = -1;
    for (Collider* c : allColliders(world)) {
        Vec3 normal;
        float t = rayDistance(c->worldShape(), origin, dir, &normal);
        if (t < 0 || t > maxDistance || (best >= 0 && t >= best)) continue;
        best = t;
        if (hit) {
            Rigidbody* body = c->attachedRigidbody();
            hit->object = ObjectRef(body ? &body->gameObject() : &c->gameObject());
            hit->point = origin + dir * t;
            hit->normal = normal;
            hit->distance = t;
        }
    }
    return best >= 0;
}

void installPhysics(Engine& engine) { engine.addSystem(std::make_unique<PhysicsSystem>()); }

bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit) {
    auto* physics = engine().system<PhysicsSystem>();
    return physics && physics->raycast(world(), origin, direction, maxDistance, hit);
}

} // namespace rt
