/*
 * Keeps the scene's colliders and bodies, with a cached shape for each collider at the same index.
 * The first refresh fills the lists from the world; after that components are added one by one,
 * and a rescan drops those that no longer resolve. Shapes are worked out when asked for, and
 * growing counters tell the step and the rays what changed.
 */
#include "platform/physics/physics_scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/object.h"

namespace rt {
void PhysicsScene::add(Collider& collider) {
    if (!scanned_) return;
    // An order is given once and then kept; 0 means none yet.
    if (collider.order_.value == 0) collider.order_.value = nextOrder_++;
    colliders_.emplace_back(&collider);
    shapes_.emplace_back();
    ++membership_;
}

void PhysicsScene::add(Rigidbody& body) {
    if (scanned_) bodies_.emplace_back(&body);
}

void PhysicsScene::rescan(World& world) {
    if (!scanned_) {
        // Set before the loop, as add() does nothing while it is false.
        scanned_ = true;
        colliders_.clear();
        bodies_.clear();
        for (Component* c : world.ordered()) {
            if (!c->awoken()) continue;
            if (auto* collider = dynamic_cast<Collider*>(c)) add(*collider);
            if (auto* body = dynamic_cast<Rigidbody*>(c)) add(*body);
        }
    }
    // Components are only ever removed with the epoch raised.
    if (refreshedAt_ == GameObject::attachmentEpoch()) return;
    refreshedAt_ = GameObject::attachmentEpoch();
    size_t known = colliders_.size();
    std::erase_if(colliders_, [&](const Ref<Collider>& r) { return !resolve(world, r); });
    std::erase_if(bodies_, [&](const Ref<Rigidbody>& r) { return !resolve(world, r); });
    if (colliders_.size() != known || shapes_.size() != colliders_.size()) {
        // Erasing shifts the places after it, so all cached shapes are dropped rather than left
        // beside the wrong collider.
        shapes_.assign(colliders_.size(), {});
        ++membership_;
    }
}

const Shape& PhysicsScene::shapeOf(size_t i, const Collider& c) {
    CachedShape& k = shapes_[i];
    Collider::ShapeInputs inputs = c.shapeInputs();
    uint64_t placement = c.gameObject().placementVersion();
    if (k.placement != placement || std::memcmp(&k.inputs, &inputs, sizeof inputs) != 0) {
        k.placement = placement;
        k.inputs = inputs;
        Shape shape = c.worldShape();
        // Bit for bit the same shape keeps its old stamp, so a placement that changed without
        // effect does not count as a new shape.
        if (k.made != 0 && std::memcmp(&shape, &k.shape, sizeof shape) == 0) return k.shape;
        // A box moved without turning keeps its axes.
        bool turned = k.made == 0 || k.shape.kind != shape.kind ||
                      std::memcmp(&shape.rotation, &k.shape.rotation, sizeof shape.rotation) != 0;
        k.shape = shape;
        k.made = nextShape_++;
        standingMade_ += k.standing;
        Bounds b;
        if (shape.kind == Shape::Box) {
            if (turned) k.axes = boxAxes(shape);
            b = boundsOf(shape, k.axes);
        } else {
            b = boundsOf(shape);
        }
        k.box = b;
        k.bounds = paddedForRays(b);
    }
    return k.shape;
}

void PhysicsScene::clear() {
    colliders_.clear();
    shapes_.clear();
    bodies_.clear();
    // Orders and shape stamps are not reset here, so none is given out twice.
    scanned_ = false;
    refreshedAt_ = 0;
    ++membership_;
}

} // namespace rt
