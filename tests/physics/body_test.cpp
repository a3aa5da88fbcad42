/*
 * Sets up small scenes through the fixture, runs them in steps of 0.02 s and checks where the
 * bodies are and how fast they move. Fifty frames make one second, so the expected numbers can be
 * worked out by hand. Settings and pushes are made between calls to frames, and the steps that
 * follow run under them. The later scenes add static boxes, and some read the contact log, whose
 * order tells which surface was met first.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "physics_fixture.h"

namespace {

TEST_F(Physics, FreeFallForOneSecondMatchesGravity) {
    auto& b = ball("Ball", {0, 100, 0}, 0.5f);
    // If each step changes the velocity before the position, 50 steps fall 9.81 * 0.02 * 0.02 *
    // 1275 = 5.003. That is 0.098 past the closed form, just inside the tolerance of 0.1.
    frames(50);
    EXPECT_NEAR(body(b).velocity.y, -9.81f, 1e-3f);
    // Stepped motion falls slightly further than the closed form 4.905.
    EXPECT_NEAR(100 - b.position().y, 4.905f, 0.1f);
}

TEST_F(Physics, GravityScaleMultipliesTheFallOfItsBodyAlone) {
    struct Case {
        float scale;
        float speed; // after one second
    };
    float x = 0;
    for (Case c : {Case{0, 0}, Case{0.5f, -9.81f * 0.5f}, Case{30, -9.81f * 30}}) {
        SCOPED_TRACE(c.scale);
        // Far apart, so neither meets the bodies of the cases before.
        auto& scaled = ball("Scaled", {x, 1000, 0}, 0.5f);
        auto& plain = ball("Plain", {x + 50, 1000, 0}, 0.5f);
        x += 100;
        body(scaled).gravityScale = c.scale;
        frames(50);
        // The tolerance grows with the scale because rounding grows with the speed: at scale 30
        // the speed is -294.3 and 0.03 is allowed.
        EXPECT_NEAR(body(scaled).velocity.y, c.speed, 1e-3f * std::max(1.0f, c.scale));
        EXPECT_NEAR(body(plain).velocity.y, -9.81f, 1e-3f);
    }
}

TEST_F(Physics, KinematicBodiesIgnoreGravityAndForcesUntilSwitched) {
    auto& b = ball("Ball", {0, 10, 0}, 0.5f);
    body(b).isKinematic = true;
    // This push must be dropped, not stored: an upward 100 kept until the switch would lift the
    // ball, where ten steps of gravity alone lower it by about 0.2.
    body(b).addForce({0, 100, 0}, rt::ForceMode::VelocityChange);
    frames(10);
    EXPECT_EQ(b.position(), (rt::Vec3{0, 10, 0}));
    body(b).isKinematic = false;
    frames(10);
    EXPECT_LT(b.position().y, 10 - 0.1f);
}

TEST_F(Physics, GravitySwitchedOnMidAirStartsTheFall) {
    auto& b = ball("Hanging", {0, 10, 0}, 0.5f, false);
    body(b).addForce({0, 0, -5}, rt::ForceMode::VelocityChange);
    frames(25);
    EXPECT_FLOAT_EQ(b.position().y, 10);
    EXPECT_NEAR(b.position().z, -2.5f, 1e-3f); // no gravity, no drag: steady drift
    body(b).useGravity = true;
    frames(25);
    EXPECT_NEAR(body(b).velocity.y, -9.81f * 0.5f, 1e-3f);
}

TEST_F(Physics, DragSlowsAFreeBody) {
    auto& b = ball("Ball", {0, 0, 0}, 0.5f, false);
    // Smooth decay at rate 2 leaves 10 / e^2, about 1.35, after one second, so the upper bound of
    // 2 leaves room for the stepped form.
    body(b).drag = 2;
    body(b).addForce({10, 0, 0}, rt::ForceMode::VelocityChange);
    frames(50);
    EXPECT_GT(body(b).velocity.x, 0);
    EXPECT_LT(body(b).velocity.x, 2);
}

TEST_F(Physics, AMovedBodyGoesOnFromWhereCodePutIt) {
    auto& b = ball("Ball", {0, 0, 0}, 0.5f, false);
    body(b).addForce({1, 0, 0}, rt::ForceMode::VelocityChange);
    frames(1);
    b.setPosition({50, 0, 0});
    frames(1);
    // One step at speed 1 adds 0.02 to the new place. The jump of 50 must not be turned into
    // velocity.
    EXPECT_NEAR(b.position().x, 50.02f, 1e-4f);
    EXPECT_NEAR(body(b).velocity.x, 1, 1e-5f);
}

TEST_F(Physics, ABodyUnderAMovingParentMovesWithIt) {
    auto& cart = w().createObject("Cart");
    auto& rider = ball("Rider", {0, 1, 0}, 0.5f, false);
    rider.setParent(&cart);
    body(rider).isKinematic = true;
    frames(1);
    cart.setPosition({0, 0, -20});
    frames(1);
    EXPECT_EQ(rider.position(), (rt::Vec3{0, 1, -20}));
    EXPECT_EQ(body(rider).position(), (rt::Vec3{0, 1, -20}));
}

TEST_F(Physics, AStackOfThreeBoxesComesToRestAndStaysStill) {
    box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    auto& a = crate("A", {0, 0.5f, 0}, {1, 1, 1});
    auto& b = crate("B", {0.1f, 1.55f, 0}, {1, 1, 1});
    auto& c = crate("C", {-0.1f, 2.6f, 0.05f}, {1, 1, 1});
    frames(150);
    rt::Vec3 settled[3] = {a.position(), b.position(), c.position()};
    frames(150);
    int i = 0;
    for (rt::GameObject* o : {&a, &b, &c}) {
        EXPECT_TRUE(body(*o).isSleeping()) << o->name();
        EXPECT_LT(rt::distance(o->position(), settled[i]), 1e-3f) << o->name();
        // Unit crates at rest have their centres at 0.5, 1.5 and 2.5. They start with small gaps
        // and sideways offsets, so they first have to settle.
        EXPECT_NEAR(o->position().y, 0.5f + i, 0.05f) << o->name();
        EXPECT_LT(rt::angleBetween(o->rotation(), rt::Quat{}), 2.0f) << o->name();
        ++i;
    }
}

TEST_F(Physics, ASleepingBodyWakesWhenStruck) {
    box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    auto& target = crate("Target", {0, 0.5f, 0}, {1, 1, 1});
    frames(100);
    ASSERT_TRUE(body(target).isSleeping());
    auto& b = ball("Ball", {-5, 0.5f, 0}, 0.5f);
    // The gap between the ball and the crate's near face is 4 units, about 10 steps at speed 20,
    // so 30 frames leave time for the crate to be moved.
    body(b).addForce({20, 0, 0}, rt::ForceMode::VelocityChange);
    frames(30);
    EXPECT_GT(target.position().x, 0.3f);
    EXPECT_EQ(seen(target).front(), "begin:Floor");
    EXPECT_NE(std::find(seen(target).begin(), seen(target).end(), "begin:Ball"), seen(target).end());
}

TEST_F(Physics, APushedTargetFliesFallsAndLands) {
    box("Ground", {0, -0.5f, 0}, {4000, 1, 40});
    box("Stand", {0, 2, 0}, {2, 4, 2});
    auto& target = crate("Target", {0, 4.5f, 0}, {1, 1, 1});
    frames(10);
    body(target).addForce({100, 0, 0}, rt::ForceMode::VelocityChange);
    frames(1);
    EXPECT_GT(body(target).velocity.x, 90);
    float highest = 0;
    // The stand's top is at 4 and the crate's centre at 4.5. Falling 4 units takes about 0.9 s, or
    // 45 steps, so the crate has landed well before the loop ends.
    for (int i = 0; i < 100; ++i) {
        frames(1);
        highest = std::max(highest, target.position().y);
    }
    EXPECT_LT(highest, 4.6f); // no bounce off the stand
    rt::Vec3 p = target.position();
    EXPECT_GT(p.x, 50);
    EXPECT_NEAR(p.y, 0.5f, 0.25f);          // on the ground, not through it
    EXPECT_LT(body(target).velocity.x, 95); // the ground's friction slows it
    EXPECT_NEAR(body(target).velocity.y, 0, 0.5f);
    EXPECT_EQ(seen(target), (std::vector<std::string>{"begin:Stand", "end:Stand", "begin:Ground"}));
}

TEST_F(Physics, FrozenRotationNeverTurns) {
    box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    auto& c = crate("Runner", {0, 0.6f, 0}, {1, 1, 1});
    body(c).freezeRotation = true;
    // The crate starts 0.1 above the floor and lands while it slides, so the landing and the
    // friction could turn it as well as the torque.
    body(c).addForce({0, 0, 5}, rt::ForceMode::VelocityChange);
    body(c).addTorque({0, 10, 0}, rt::ForceMode::VelocityChange);
    frames(50);
    EXPECT_EQ(c.rotation().w, 1);
    EXPECT_EQ(body(c).angularVelocity, rt::Vec3{});
}

} // namespace
