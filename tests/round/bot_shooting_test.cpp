/*
 * Plays the opponent's single shot: the ball waits hidden until the runner passes a line in z,
 * then a routine carries it toward the fourth target by 1.2 units a frame. The shooter gathers its
 * targets when it starts, so build places them before it runs the first frame. Rearm drops the
 * running travel, puts the ball back and gathers targets again. The pending routine count shows
 * whether a travel has really ended.
 */
#include "round/BotShooting.h"
#include "round_world.h"

namespace {

class BotShootingTest : public roundtest::RoundWorld {
protected:
    void build(int targetCount) {
        runner = &object("BotCharacter");
        runner->setPosition({0, 0, -1000});
        ball = &object("BotBall");
        ball->setPosition({3, 5, -1200});
        ball->setActive(false);
        for (int i = 0; i < targetCount; ++i)
            object("BotTarget" + std::to_string(i), "BotObstacle").setPosition({9, 9, -1210 - 2.0f * i});
        rt::GameObject& shooter = object("BotShooter");
        shot = &shooter.addComponent<BotShooting>();
        shot->botCharacter = runner;
        shot->ball = ball;
        frames();
    }
    rt::GameObject* runner = nullptr;
    rt::GameObject* ball = nullptr;
    BotShooting* shot = nullptr;
};

TEST_F(BotShootingTest, FiresOnceAtTheShotLineAndTravelsToTheFourthTarget) {
    build(5);
    ASSERT_EQ(shot->obstacleCount, 5);
    frames(10);
    EXPECT_FALSE(ball->activeSelf());

    runner->setPosition({0, 0, -1196});
    frames();
    EXPECT_TRUE(ball->activeSelf());
    // The fourth target stands at z -1216: 16 units, the first step taken at once.
    EXPECT_FLOAT_EQ(ball->position().z, -1201.2f);
    // 16 units at 1.2 a frame need 14 steps, the last one cut short. With the first step already
    // taken, these frames cover the rest and leave the ball exactly on the target's z.
    frames(14);
    EXPECT_FLOAT_EQ(ball->position().z, -1216);
    EXPECT_FLOAT_EQ(ball->position().x, 3);
    EXPECT_FLOAT_EQ(ball->position().y, 5);
    // The shooter object moves along by the same 16 units, starting from zero.
    EXPECT_NEAR(shot->gameObject().position().z, -16, 1e-3);

    // The travel has ended and the shot is never re-armed.
    runner->setPosition({0, 0, -1000});
    frames();
    runner->setPosition({0, 0, -1300});
    ball->setActive(false);
    frames(20);
    EXPECT_FALSE(ball->activeSelf());
    EXPECT_FLOAT_EQ(ball->position().z, -1216);
    EXPECT_EQ(engine.pendingRoutines(), 0u);
}

TEST_F(BotShootingTest, TooFewTargetsShowTheBallWithoutTravel) {
    build(3);
    runner->setPosition({0, 0, -1250});
    frames(5);
    EXPECT_TRUE(ball->activeSelf());
    // With three targets there is no index 3, so the ball appears but has nowhere to go, and no
    // error is logged.
    EXPECT_FLOAT_EQ(ball->position().z, -1200);
    EXPECT_EQ(engine.pendingRoutines(), 0u);
    EXPECT_EQ(loggedErrors("BotShooting"), 0);
}

TEST_F(BotShootingTest, TargetBehindTheBallEndsTheTravelAtOnce) {
    build(4);
    // The fourth target is at -1216 and the ball beyond it at -1300. Travel goes only toward -z,
    // so it must end before the first step.
    ball->setPosition({3, 5, -1300});
    runner->setPosition({0, 0, -1200});
    frames(3);
    EXPECT_FLOAT_EQ(ball->position().z, -1300);
    EXPECT_EQ(engine.pendingRoutines(), 0u);
}

TEST_F(BotShootingTest, ATargetDestroyedInFlightEndsTheTravelQuietly) {
    build(4);
    runner->setPosition({0, 0, -1200});
    frames();
    engine.world().destroy(*engine.world().findPath("BotTarget3"));
    // Destroying only marks the object; the flush removes it now, so the routine finds its target
    // gone on its very next step. The ball stays where the first step left it.
    engine.world().flushDestroyed();
    frames(3);
    EXPECT_FLOAT_EQ(ball->position().z, -1201.2f);
    EXPECT_EQ(engine.pendingRoutines(), 0u);
    EXPECT_EQ(loggedErrors("BotShooting"), 0);
}

TEST_F(BotShootingTest, ANewLevelRearmsTheShotWithItsOwnTargetsOnly) {
    build(4);
    runner->setPosition({0, 0, -1200});
    frames(3);
    ASSERT_TRUE(ball->activeSelf());

    // The level build replaces the old targets, which are still found until the frame ends.
    for (int i = 0; i < 4; ++i)
        engine.world().destroy(*engine.world().findPath("BotTarget" + std::to_string(i)));
    rt::GameObject& level = object("Level");
    for (int i = 0; i < 5; ++i)
        object("NewTarget" + std::to_string(i), "BotObstacle", &level).setPosition({9, 9, -1220 - 2.0f * i});
    shot->Rearm();
    EXPECT_FALSE(ball->activeSelf());
    EXPECT_EQ((ball->position()), (rt::Vec3{3, 5, -1200})) << "back where it waited";
    // Five and not nine: old targets already marked for destruction must be left out, though a
    // search still returns them.
    ASSERT_EQ(shot->obstacleCount, 5);
    EXPECT_EQ(shot->obstacles[3]->name(), "NewTarget3");

    frames(2);
    EXPECT_TRUE(ball->activeSelf()) << "the runner is still past the line: the new shot goes";
    // Two steps of the new travel and none of the old one.
    EXPECT_FLOAT_EQ(ball->position().z, -1202.4f);
}

} // namespace
