// Small physics scenes built in code: an engine with physics, boxes, balls and capsules, and a
// component that writes down every contact it is told of.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"

// Writes every contact it is told of, as "kind:other".
class ContactLog : public rt::Component {
public:
    std::vector<std::string> seen;
    void onTriggerEnter(rt::GameObject& o) override { seen.push_back("enter:" + o.name()); }
    void onTriggerExit(rt::GameObject& o) override { seen.push_back("exit:" + o.name()); }
    void onCollisionEnter(rt::GameObject& o) override { seen.push_back("begin:" + o.name()); }
    void onCollisionExit(rt::GameObject& o) override { seen.push_back("end:" + o.name()); }
};

class Physics : public ::testing::Test {
protected:
    Physics() { rt::installPhysics(engine); }
    rt::World& w() { return engine.world(); }
    // A box scaled to `size` (its collider is a unit box).
    rt::GameObject& box(const char* name, rt::Vec3 at, rt::Vec3 size, bool trigger = false);
    rt::GameObject& ball(const char* name, rt::Vec3 at, float radius, bool gravity = true);
    // A dynamic box body of the given size, with a contact log.
    rt::GameObject& crate(const char* name, rt::Vec3 at, rt::Vec3 size);
    rt::Rigidbody& body(rt::GameObject& o) { return *o.getComponent<rt::Rigidbody>(); }
    const std::vector<std::string>& seen(rt::GameObject& o) { return o.getComponent<ContactLog>()->seen; }
    // Frames of one fixed step each (the engine's first frame has no time, so it comes first).
    void frames(int n) {
        if (engine.time().frameCount == 0) engine.frame(0.02);
        for (int i = 0; i < n; ++i) engine.frame(0.02);
    }
    rt::Engine engine;
};
