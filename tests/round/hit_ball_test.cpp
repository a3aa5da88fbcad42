#include "round_scene.h"

namespace {

using rt::Vec3;

// The parent rules are the impact's own; the referee beside it on the ball detaches every target it
// counts, so they are seen with the referee switched off.
class HitBallTest : public roundtest::RoundScene {};

TEST_F(HitBallTest, EachKindIsPushedAlongItsOwnAxisWhateverItsMass) {
    struct Case {
        const char* tag;
        bool detached;
        bool backward; // pushed along its own -z instead of its own +x
        bool gravity;
    };
    const Case cases[] = {{"Obstacle", true, false, false},
                          {"MobileObstacle", false, false, false},
                          {"HangingObstacle", true, true, true}};
    for (const Case& c : cases) {
        for (float mass : {1.0f, 40.0f}) {
            SCOPED_TRACE(std::string(c.tag) + " of mass " + std::to_string(mass));
            rt::GameObject& holder = object("Holder");
            holder.setPosition({5, 10, 0});
            holder.setEulerAngles({0, 30, 0});
            rt::GameObject& t = target(c.tag, {7, 12, 3}, &holder);
            t.setLocalEulerAngles({0, 60, 10});
            auto* body = t.getComponent<rt::Rigidbody>();
            body->mass = mass;
            Vec3 axis = c.backward ? -t.forward() : t.right();
            Vec3 placed = t.position();
            shooting->setEnabled(false);

            hit(t);
            EXPECT_EQ(body->velocity, axis * 100);
            EXPECT_NEAR(body->velocity.length(), 100, 1e-3);
            EXPECT_EQ(t.parent(), c.detached ? nullptr : &holder);
            EXPECT_EQ(t.position(), placed);
            EXPECT_EQ(body->useGravity, c.gravity);

            // Counted by the referee, the target is spent: the next contact gives no second push.
            shooting->setEnabled(true);
            shooting->SetObstacles();
            hit(t);
            EXPECT_EQ(t.tag(), "Waste");
            EXPECT_EQ(t.parent(), nullptr);
            hit(t);
            EXPECT_EQ(body->velocity, axis * 200);
        }
    }
}

TEST_F(HitBallTest, TargetWithoutABodyFailsWhereTheBodyIsNeeded) {
    struct Case {
        const char* tag;
        bool detached;
    };
    for (const Case& c : {Case{"Obstacle", false}, Case{"HangingObstacle", true}}) {
        SCOPED_TRACE(c.tag);
        rt::GameObject& holder = object("Holder");
        rt::GameObject& t = object("Bodiless", c.tag, &holder);
        shooting->setEnabled(false);
        hit(t);
        EXPECT_EQ(t.parent() == nullptr, c.detached);
        EXPECT_GE(loggedErrors("HitBall"), 1);

        // With the referee on, counting the hit is not held up by the failed push.
        shooting->setEnabled(true);
        shooting->SetObstacles();
        hit(t);
        EXPECT_GE(loggedErrors("HitBall"), 1);
        EXPECT_EQ(t.tag(), "Waste");
        EXPECT_TRUE(shooting->win);
        shooting->win = false;
    }
}

TEST_F(HitBallTest, OtherTagsAreNotPushed) {
    for (const char* tag : {"Untagged", "Waste", "BotObstacle", "Floor"}) {
        SCOPED_TRACE(tag);
        rt::GameObject& holder = object("Holder");
        rt::GameObject& t = target(tag, {}, &holder);
        hit(t);
        EXPECT_EQ(t.getComponent<rt::Rigidbody>()->velocity, Vec3{});
        EXPECT_EQ(t.parent(), &holder);
    }
}

TEST_F(HitBallTest, BallWithoutARefereeStillPushes) {
    shooting->setEnabled(false);
    rt::GameObject& t = target("Obstacle");
    hit(t);
    EXPECT_EQ(t.getComponent<rt::Rigidbody>()->velocity, t.right() * 100);
    EXPECT_EQ(t.tag(), "Obstacle");
}

// A ball flown into a target by the physics step, with the ball's two components in either order:
// the push is always decided on the tag the target had before it was counted.
TEST(HitBallContact, PushSeesTheTargetBeforeItIsRetagged) {
    for (bool impactFirst : {false, true}) {
        SCOPED_TRACE(impactFirst ? "impact added first" : "referee added first");
        rt::Engine engine;
        rt::installPhysics(engine);
        rt::GameObject& ball = engine.world().createObject("Ball");
        auto& ballBody = ball.addComponent<rt::Rigidbody>();
        ballBody.useGravity = false;
        ballBody.isKinematic = true;
        ball.addComponent<rt::SphereCollider>().radius = 1;
        if (impactFirst) ball.addComponent<HitBall>();
        Shooting& round = ball.addComponent<Shooting>();
        if (!impactFirst) ball.addComponent<HitBall>();
        round.hitsText = &engine.world().createObject("Hits").addComponent<rt::Text>();

        rt::GameObject& t = engine.world().createObject("Target");
        t.setTag("HangingObstacle");
        t.setPosition({0, 0, -30});
        auto& body = t.addComponent<rt::Rigidbody>();
        body.useGravity = false;
        t.addComponent<rt::BoxCollider>().size = {4, 4, 4};
        round.successfulHit = 2;
        round.obstacleCount = round.obstacleCountStill = 2;

        engine.frame(0.02);
        ball.setPosition({0, 0, -30}); // a throw's step straight into the target
        engine.frame(0.02);
        EXPECT_EQ(t.tag(), "Waste");
        EXPECT_EQ(round.successfulHit, 1);
        EXPECT_TRUE(body.useGravity);
        EXPECT_LT(body.velocity.z, 0); // pushed along its backward axis, world -z
        rt::Registry::instance().clearStatics();
    }
}

} // namespace
