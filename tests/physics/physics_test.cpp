/*
 * Tests the basic promises of the physics: resting, triggers, force modes, kinematic bodies, rays,
 * repeatable runs and templates. Most tests place objects, run frames and then read positions,
 * velocities and contact logs. Many move an object with setPosition between frames and leave it to
 * the next step to find what that brought about. Rays are asked directly, without running a frame
 * first.
 */
#include <string>
#include <vector>

#include "physics_fixture.h"

namespace {

TEST_F(Physics, AFallingBallRestsOnAFloorAndIsToldOnce) {
    box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    auto& b = ball("Ball", {0, 3, 0}, 0.5f);
    // The drop of 2.5 takes about 0.7 s of these 4 s. A single entry in the log therefore also
    // shows that the contact is never lost and begun again during the long rest.
    frames(200);
    EXPECT_NEAR(b.position().y, 0.5f, 0.05f);
    EXPECT_NEAR(b.getComponent<rt::Rigidbody>()->velocity.y, 0, 0.3f);
    EXPECT_EQ(b.getComponent<ContactLog>()->seen, std::vector<std::string>{"begin:Floor"});
}

TEST_F(Physics, ATeleportThroughATriggerEntersAndLeaves) {
    box("Gate", {0, 0, -10}, {10, 10, 2}, true);
    auto& b = ball("Runner", {0, 0, 0}, 1, false);
    frames(1);
    for (int i = 0; i < 10; ++i) {
        // The gate spans z = -9 to -11 and the ball's radius is 1. The third move puts it at -9,
        // inside the gate, and the last at -30, far behind it, so one entry and one exit are due.
        b.setPosition(b.position() + rt::Vec3{0, 0, -3});
        frames(1);
    }
    EXPECT_EQ(b.getComponent<ContactLog>()->seen, (std::vector<std::string>{"enter:Gate", "exit:Gate"}));
}

TEST_F(Physics, AFastBallCannotPassThroughAThinTarget) {
    auto& target = box("Target", {0, 0, -50}, {16, 30, 16});
    w().addComponent<ContactLog>(target);
    auto& b = ball("Ball", {0, 0, 0}, 5, false);
    b.getComponent<rt::Rigidbody>()->isKinematic = false;
    frames(1);
    for (int i = 0; i < 5; ++i) {
        // Each move starts from where the last step left the ball, so a ball stopped by the target
        // is sent at it again. Only the first log entry is checked, since later moves may add
        // more.
        b.setPosition(b.position() + rt::Vec3{0, 0, -30});
        frames(1);
    }
    ASSERT_FALSE(b.getComponent<ContactLog>()->seen.empty());
    EXPECT_EQ(b.getComponent<ContactLog>()->seen.front(), "begin:Target");
    EXPECT_EQ(target.getComponent<ContactLog>()->seen.front(), "begin:Ball");
}

struct ForceCase {
    const char* name;
    rt::ForceMode mode;
    float force, mass, expected; // velocity after one 0.02 s step, gravity off
};

class ForceModes : public Physics, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeTheVelocityByTheirRule) {
    const ForceCase& c = GetParam();
    auto& b = ball("Ball", {0, 0, 0}, 1, false);
    auto* body = b.getComponent<rt::Rigidbody>();
    body->mass = c.mass;
    // This call also runs the engine's first frame, which has no time. After it, one frame is
    // exactly one step, so the push acts for 0.02 s.
    frames(1);
    body->addForce({c.force, 0, 0}, c.mode);
    frames(1);
    EXPECT_NEAR(body->velocity.x, c.expected, 1e-4f);
}

// Force gives force * 0.02 / mass: 1000 * 0.02 / 2 = 10. Acceleration leaves out the mass and
// gives 20. Impulse leaves out the time: 10 / 2 = 5. VelocityChange leaves out both, so masses of
// 50 and 0.1 both end at 100.
INSTANTIATE_TEST_SUITE_P(
    Table, ForceModes,
    ::testing::Values(ForceCase{"Force", rt::ForceMode::Force, 1000, 2, 10},
                      ForceCase{"Acceleration", rt::ForceMode::Acceleration, 1000, 2, 20},
                      ForceCase{"Impulse", rt::ForceMode::Impulse, 10, 2, 5},
                      ForceCase{"VelocityChangeOnAHeavyBody", rt::ForceMode::VelocityChange, 100, 50, 100},
                      ForceCase{"VelocityChangeOnALightBody", rt::ForceMode::VelocityChange, 100, 0.1f, 100},
                      ForceCase{"ForceOnAUnitMass", rt::ForceMode::Force, 1000, 1, 20},
                      ForceCase{"ForceOnAHeavyBody", rt::ForceMode::Force, 1000, 40, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Physics, KinematicBodiesAreNotPushedAndMeetNoStaticCollider) {
    box("Wall", {0, 0, 0}, {2, 2, 2});
    auto& b = ball("Crate", {0.5f, 0, 0}, 1, false);
    b.getComponent<rt::Rigidbody>()->isKinematic = true;
    frames(3);
    EXPECT_FLOAT_EQ(b.position().x, 0.5f);
    EXPECT_TRUE(b.getComponent<ContactLog>()->seen.empty());
    // Switched to dynamic, it is pushed out and told.
    b.getComponent<rt::Rigidbody>()->isKinematic = false;
    frames(1);
    // The wall's face is at x = 1 and the ball's radius is 1, so it is clear from x = 2 on. It
    // starts at 0.5, and the single step has to push it out the whole 1.5.
    EXPECT_GE(b.position().x, 2 - 1e-3f);
    EXPECT_EQ(b.getComponent<ContactLog>()->seen, std::vector<std::string>{"begin:Wall"});
}

TEST_F(Physics, RaysFindTheNearestColliderAndReportItsBody) {
    box("Far", {0, 0, -20}, {4, 4, 1});
    box("Trigger", {0, 0, -10}, {4, 4, 1}, true);
    box("Around", {0, 0, 0}, {4, 4, 4}); // contains the origin: not hit
    auto& carrier = ball("Carrier", {10, 0, -5}, 0.5f, false);
    auto& part = w().createObject("Part", &carrier);
    // The part lies 25 units behind its carrier. The ray along x at z = -30 passes the carrier's
    // own sphere by far, so only the part's box can answer it.
    part.setPosition({10, 0, -30});
    w().addComponent<rt::BoxCollider>(part);

    rt::RaycastHit hit;
    ASSERT_TRUE(rt::raycast({0, 0, 0}, {0, 0, -1}, 100, &hit));
    EXPECT_EQ(hit.object->name(), "Trigger");
    // The trigger's near face is at z = -9.5, which gives 9.5. Rays do report triggers, and a
    // length of 9 ends just short of this one.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
    EXPECT_FALSE(rt::raycast({0, 0, 0}, {0, 0, -1}, 9, &hit));
    ASSERT_TRUE(rt::raycast({0, 0, -30}, {1, 0, 0}, 100, &hit));
    EXPECT_EQ(hit.object->name(), "Carrier"); // the child's collider belongs to the body above it
}

TEST_F(Physics, ACapsuleRunnerTouchesABoxObstacleAndLeavesIt) {
    auto& wall = box("Engel", {0, 0, -10}, {10, 10, 2});
    (void)wall;
    auto& runner = w().createObject("Runner");
    auto& cap = w().addComponent<rt::CapsuleCollider>(runner);
    cap.radius = 1;
    cap.height = 4;
    w().addComponent<rt::Rigidbody>(runner).useGravity = false;
    w().addComponent<ContactLog>(runner);
    frames(1);
    // The wall's near face is at z = -9 and the capsule's radius of 1 reaches -9.5, half a unit
    // into it. The next move takes the runner back the way it came, so the contact ends.
    runner.setPosition({0, 0, -8.5f});
    frames(1);
    runner.setPosition({0, 0, 5});
    frames(1);
    EXPECT_EQ(runner.getComponent<ContactLog>()->seen,
              (std::vector<std::string>{"begin:Engel", "end:Engel"}));
}

TEST_F(Physics, TheSameRunGivesTheSameBodies) {
    auto run = [] {
        rt::Engine e;
        rt::installPhysics(e);
        auto& floor = e.world().createObject("Floor");
        floor.setLocalScale({20, 1, 20});
        e.world().addComponent<rt::BoxCollider>(floor);
        std::vector<rt::GameObject*> balls;
        for (int i = 0; i < 5; ++i) {
            auto& b = e.world().createObject("B");
            // Neighbouring balls are 0.76 apart across the floor, less than their width of 1, so
            // they knock into one another as they come down. That makes the result sensitive to
            // the order of contacts.
            b.setPosition({i * 0.7f, 2.0f + i, 0.3f * i});
            e.world().addComponent<rt::SphereCollider>(b).radius = 0.5f;
            e.world().addComponent<rt::Rigidbody>(b);
            balls.push_back(&b);
        }
        for (int i = 0; i < 120; ++i) e.frame(1.0 / 60);
        std::vector<float> out;
        for (auto* b : balls) out.push_back(b->position().y + b->position().x);
        return out;
    };
    EXPECT_EQ(run(), run());
}

TEST_F(Physics, CollidersAndBodiesKeptAsATemplateAreLeftOutOfTheStep) {
    auto& floor = box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    auto& kept = crate("Kept", {5, 3, 0}, {1, 1, 1});
    auto& b = ball("Ball", {0, 3, 0}, 0.5f);
    frames(1);
    // Both woke and were stepped as part of the scene before they were put away.
    w().makeTemplate(floor);
    w().makeTemplate(kept);
    rt::Vec3 keptAt = kept.position();
    frames(100);
    EXPECT_LT(b.position().y, -1.0f);
    EXPECT_TRUE(seen(b).empty());
    EXPECT_EQ(kept.position().y, keptAt.y);
    // The ray reaches down to y = -0.5 and would meet the floor's top at 0 after 5 units. The ball
    // has fallen far below by then and the kept crate is at x = 5, so neither can be hit instead.
    EXPECT_FALSE(rt::raycast({0, 5, 0}, {0, -1, 0}, 5.5f));
}

} // namespace

// A box moved along keeps the axes worked out for it; turned after that, it is met as it stands turned:
// a crate resting on one end of a beam falls once the beam is swung a quarter turn from under it.
TEST_F(Physics, ABeamMovedAndThenTurnedFromUnderACrateLetsItFall) {
    auto& beam = box("Beam", {0, 0, 0}, {10, 1, 1});
    // The local variable hides the fixture's method of the same name even in its own initialiser,
    // so this-> is needed to call it.
    auto& crate = this->crate("Crate", {3, 1.01f, 0}, {1, 1, 1});
    frames(10);
    ASSERT_NEAR(crate.position().y, 1, 0.05f);
    // The crate and the beam are both 1 deep, so a shift of 0.25 still leaves the crate supported.
    beam.setPosition({0, 0, 0.25f});
    frames(5);
    ASSERT_NEAR(crate.position().y, 1, 0.05f);
    beam.setLocalEulerAngles({0, 90, 0});
    // Turned, the beam covers only x = -0.5 to 0.5, while the crate spans 2.5 to 3.5. Half a
    // second of falling is about 1.25 units, just enough to bring it from 1 to below 0.
    frames(25);
    EXPECT_LT(crate.position().y, 0);
}
