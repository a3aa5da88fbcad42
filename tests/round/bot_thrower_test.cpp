/*
 * Takes the opponent character from running to throwing with simulated touches. Holding the screen
 * speeds it up and letting go slows it down, until the finish switches it to the throwing view
 * with camera zoom and aiming line. There a touch stores its start, a moved touch updates the drag
 * that bends the aim curve, and the release starts a routine that flies the ball along the curve
 * and pushes it at the end. coroutineAllowed is false during a flight and keeps a second one from
 * starting. Touch calls take effect in the next frame, so their order against frames() matters.
 */
#include "platform/physics/physics.h"
#include "platform/scene/camera.h"
#include "platform/scene/line_renderer.h"
#include "round/BezierCurveBOT.h"
#include "round/CharacterControlBOT.h"
#include "round_world.h"

namespace {

using rt::Vec3;
using Type = rt::AnimatorParameterType;
using Inputs = CharacterControlBOT::Inputs;

// The opponent character with its own camera, ball and aim curve.
class BotThrowerTest : public roundtest::RoundWorld {
protected:
    void SetUp() override {
        RoundWorld::SetUp();
        rt::installPhysics(engine);
        rt::GameObject& o = object("BotCharacter");
        o.setEulerAngles({0, 180, 0});
        anim = &animatorOn(o, {{"Velocity", Type::Float}, {"Finish", Type::Bool}});
        line = &o.addComponent<rt::LineRenderer>();
        bot = &o.addComponent<CharacterControlBOT>();
        bot->speedrun = 9;
        rt::GameObject& rig = object("BotRig");
        cam = &object("BotCamera", "Untagged", &rig).addComponent<rt::Camera>();
        bot->camera = cam;
        ball = &object("BotBall");
        ballBody = &ball->addComponent<rt::Rigidbody>();
        // Without gravity, the velocity read after a flight comes from the final push and not from
        // falling.
        ballBody->useGravity = false;
        ball->setActive(false);
        bot->ball = ball;

        rt::GameObject& c = object("BotCurve");
        curve = &c.addComponent<BezierCurveBOT>();
        curve->point0 = &object("P0", "Untagged", &c);
        curve->point1 = &object("P1", "Untagged", &c);
        curve->point2 = &object("P2", "Untagged", &c);
        // At rest all three points have x = 0, so a throw without a drag flies straight ahead
        // toward -z.
        curve->point0->setPosition({0, 10, 0});
        curve->point1->setPosition({0, 40, -50});
        curve->point2->setPosition({0, 0, -100});
        frames();
    }
    void finish() {
        bot->onTriggerEnter(object("Line", "Finish"));
        // This frame is already the first one of the throwing view, so tests start with one zoom
        // step done and the line visible.
        frames();
    }
    rt::Input& input() { return engine.input(); }

    CharacterControlBOT* bot = nullptr;
    rt::Animator* anim = nullptr;
    rt::LineRenderer* line = nullptr;
    rt::Camera* cam = nullptr;
    rt::GameObject* ball = nullptr;
    rt::Rigidbody* ballBody = nullptr;
    BezierCurveBOT* curve = nullptr;
};

TEST_F(BotThrowerTest, FirstFrameTakesItsPlaceAndHidesItsLine) {
    EXPECT_EQ(CharacterControlBOT::characterControlbot.get(), bot);
    EXPECT_EQ(BezierCurveBOT::bezierbot.get(), curve);
    EXPECT_FALSE(line->enabled());
    EXPECT_TRUE(bot->coroutineAllowed);
}

TEST_F(BotThrowerTest, RunsWhileTheScreenIsHeldOnAnyScreen) {
    input().pointerDown(500, 500);
    frames();
    EXPECT_NEAR(bot->velocity, roundtest::kFrame * 0.4, 1e-6);
    EXPECT_NEAR(bot->gameObject().position().z, -bot->velocity * 9, 1e-5);
    frames(60);
    // The hold lasts longer than the 0.75 seconds needed to reach 0.3, so the cap is tested as
    // well.
    EXPECT_EQ(bot->velocity, 0.3f);
    EXPECT_EQ(anim->getFloat("Velocity"), 0.3f);

    input().pointerUp();
    frames();
    // Slowing down is faster than speeding up, 0.6 a second against 0.4, so a full stop takes half
    // a second.
    EXPECT_NEAR(bot->velocity, 0.3 - roundtest::kFrame * 0.6, 1e-5);
    frames(40);
    // The last subtraction may carry the speed below zero by at most one frame's worth; the
    // following frame sets it to exactly zero. That is why the exact check comes one frame later.
    EXPECT_GE(bot->velocity, -roundtest::kFrame * 0.6);
    frames();
    EXPECT_EQ(bot->velocity, 0.0f);
    float z = bot->gameObject().position().z;
    frames(5);
    EXPECT_EQ(bot->gameObject().position().z, z);
}

TEST_F(BotThrowerTest, ThrowingViewZoomsItsOwnCamera) {
    finish();
    EXPECT_EQ(cam->gameObject().localPosition(), (Vec3{80, 240, -408}));
    EXPECT_NEAR(cam->gameObject().localEulerAngles().x, 18, 1e-3);
    EXPECT_NEAR(cam->gameObject().localEulerAngles().y, 350, 1e-3);
    // The view narrows by 30 degrees a second from 60.
    EXPECT_NEAR(cam->fieldOfView, 60 - roundtest::kFrame * 30, 1e-4);
    EXPECT_TRUE(line->enabled());
    EXPECT_TRUE(bot->throwAccess);
    // The 25 degrees down to 35 take about 0.83 seconds. The last step may pass 35 slightly, so
    // the result is checked as a range.
    runFor(0.9);
    EXPECT_LE(cam->fieldOfView, 35);
    EXPECT_GT(cam->fieldOfView, 34.4);
    // Once zoomed in the placement is left alone.
    cam->gameObject().setLocalPosition({1, 2, 3});
    frames();
    EXPECT_EQ(cam->gameObject().localPosition(), (Vec3{1, 2, 3}));
}

TEST_F(BotThrowerTest, FirstReleaseShowsTheBallAndFliesItAlongTheCurve) {
    finish();
    input().pointerDown(500, 900);
    frames();
    EXPECT_EQ(bot->_inputStartPose, (Vec3{500, 900, 0}));
    EXPECT_EQ(bot->InputCurrent, Inputs::IsInputLast);
    input().pointerUp();
    frames();
    EXPECT_TRUE(ball->activeSelf());
    EXPECT_EQ(bot->InputCurrent, Inputs::Default);
    // The release ends the aim and starts the flight in the same frame, and the ball has already
    // been placed on the curve by then.
    EXPECT_FALSE(bot->throwAccess);
    EXPECT_FALSE(bot->coroutineAllowed);
    EXPECT_TRUE(anim->getBool("Finish"));
    // No aiming frame came between the touch and the release: the drag measure is still zero.
    EXPECT_EQ(bot->difference, (Vec3{0, 0, 0}));
    EXPECT_EQ(curve->point2->position(), (Vec3{0, 0, -100}));

    // The flight's own progress is read rather than assumed, so the check holds whatever share of
    // the curve one frame covers.
    float t = bot->tParam;
    EXPECT_EQ(ball->position(), BezierCurveBOT::CalculateQuadraticBezierPoint(t, curve->point0->position(),
                                                                              curve->point1->position(),
                                                                              curve->point2->position()));
    runFor(1.1);
    EXPECT_TRUE(bot->coroutineAllowed);
    // Progress must go back to zero at the end, or the next throw would begin at the far end of
    // the curve.
    EXPECT_EQ(bot->tParam, 0.0f);
    EXPECT_FALSE(anim->getBool("Finish"));
    // The push at the end of the flight: forward is world -z.
    EXPECT_LT(ballBody->velocity.z, 0);
    EXPECT_NEAR(ballBody->velocity.x, 0, 1e-4);
}

TEST_F(BotThrowerTest, DragBendsTheCurveAndEveryReleaseThrows) {
    finish();
    for (int throwNo = 0; throwNo < 3; ++throwNo) {
        SCOPED_TRACE(throwNo);
        input().pointerDown(500, 900);
        frames();
        input().pointerMove(460, 880);
        frames();
        EXPECT_EQ(bot->_inputEndPose, (Vec3{460, 880, 0}));
        // The drag is start minus end, with a further 100 taken off x only: -60 and 20 here. A
        // touch held without moving would therefore measure -100 in x, not zero.
        EXPECT_EQ(bot->difference, (Vec3{500 - 100 - 460, 900 - 880, 0}));
        // The negated drag times 20 gives 1200. No pointposX is set here, so nothing is taken off.
        EXPECT_EQ(curve->point1->position().x, 60 * 20.0f);
        input().pointerUp();
        frames();
        EXPECT_FALSE(bot->coroutineAllowed) << "the ball is flying";
        // The flight has to finish before the next round, because a release during it would be
        // ignored.
        runFor(1.2);
    }

    // A release during a flight starts no second one.
    input().pointerDown(500, 900);
    frames();
    input().pointerMove(480, 900);
    frames();
    input().pointerUp();
    frames();
    // Progress is noted before a second full drag and release. A larger value that is still below
    // 1 afterwards means the first flight went on; a restart would have set it back.
    float flying = bot->tParam;
    input().pointerDown(500, 900);
    frames();
    input().pointerMove(490, 900);
    frames();
    input().pointerUp();
    frames();
    EXPECT_GT(bot->tParam, flying);
    EXPECT_LT(bot->tParam, 1);
    // The second release must not leave another routine waiting either.
    EXPECT_EQ(engine.pendingRoutines(), 1u);
}

TEST_F(BotThrowerTest, TapAfterTheFirstBallWithoutADragThrowsNothing) {
    finish();
    input().pointerDown(500, 900);
    frames();
    input().pointerUp();
    frames();
    runFor(1.2);
    ASSERT_TRUE(bot->coroutineAllowed);

    // The aim is live again only through a held or moved frame; a tap ends without one.
    bot->throwAccess = false;
    input().pointerDown(500, 900);
    input().pointerUp();
    frames();
    frames();
    EXPECT_TRUE(bot->coroutineAllowed);
}

TEST_F(BotThrowerTest, ZeroDivisorIsRefusedInsteadOfBendingTheCurveToNowhere) {
    finish();
    bot->ParaNormalize = 0;
    input().pointerDown(500, 900);
    frames();
    input().pointerMove(450, 900);
    frames();
    EXPECT_GE(loggedErrors("ParaNormalize"), 1);
    // Dividing a float by zero raises nothing; it yields an infinity or NaN that would pass from
    // the drag into the curve points. The divisor must therefore be checked before it is used.
    EXPECT_TRUE(std::isfinite(bot->difference.x));
}

} // namespace
