/*
 * Builds the fixture's test objects. box scales its object and adds neither a body nor a log, so
 * it stays static unless the caller adds a body, while ball and crate add both.
 */
#include "physics_fixture.h"

#include "platform/core/registry.h"

RT_CLASS(ContactLog) {}

rt::GameObject& Physics::box(const char* name, rt::Vec3 at, rt::Vec3 size, bool trigger) {
    auto& o = w().createObject(name);
    o.setPosition(at);
    o.setLocalScale(size);
    w().addComponent<rt::BoxCollider>(o).isTrigger = trigger;
    return o;
}

rt::GameObject& Physics::ball(const char* name, rt::Vec3 at, float radius, bool gravity) {
    auto& o = w().createObject(name);
    o.setPosition(at);
    w().addComponent<rt::SphereCollider>(o).radius = radius;
    w().addComponent<rt::Rigidbody>(o).useGravity = gravity;
    w().addComponent<ContactLog>(o);
    return o;
}

rt::GameObject& Physics::crate(const char* name, rt::Vec3 at, rt::Vec3 size) {
    auto& o = w().createObject(name);
    o.setPosition(at);
    // The size goes to the collider and not to the object's scale, so children would not be
    // stretched.
    w().addComponent<rt::BoxCollider>(o).size = size;
    w().addComponent<rt::Rigidbody>(o);
    w().addComponent<ContactLog>(o);
    return o;
}
