/*
 * Drives a player scene frame by frame with scripted touches and checks how a throw is aimed,
 * flown, counted and followed by a pause. The fixture brings the scene to the end of the run with
 * five balls left; drag() then plays a whole touch, and the tests read the outcome from the
 * character, round, ball and aim line of that scene. Frames last 0.02 s, so a frame count stands
 * for a time and must change with the pause or flight it measures. Two suites feed tables of cases
 * through the fixture, and one test builds its own scene because its finger must be down before
 * the finish.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "player_scene.h"

namespace {

using rt::Vec3;
using Inputs = CharacterControl::Inputs;

class ThrowTest : public ::testing::Test {
protected:
    // The round's numbers go in between play() and finish(), so they already hold when the
    // throwing phase begins.
    void SetUp() override {
        s.play();
        round().shootingLimit = 5;
        round().successfulHit = 1;
        s.finish();
    }
    Shooting& round() { return *s.round; }
    // Touch down, drag to (x, y) over `dragFrames` frames, lift.
    void drag(float x, float y, int dragFrames = 3) {
        // The touch gets a frame of its own before it moves, so the character sees it start at
        // (540, 600). With the lift, a drag takes dragFrames + 2 frames, 5 by default. drag(500,
        // 560) passes x = 526.7 and 513.3 and ends on 500 exactly, which lets tests compare the
        // end pose with EXPECT_EQ.
        s.hold(540, 600);
        s.frames(1);
        for (int i = 1; i <= dragFrames; ++i) {
            s.move(540 + (x - 540) * static_cast<float>(i) / static_cast<float>(dragFrames),
                   600 + (y - 600) * static_cast<float>(i) / static_cast<float>(dragFrames));
            s.frames(1);
        }
        s.release();
        s.frames(1);
    }
    PlayerScene s;
};

TEST_F(ThrowTest, WhileTheBallIsHiddenEveryFrameArmsTheAim) {
    EXPECT_TRUE(s.aimLine->enabled());
    EXPECT_EQ(s.aimLine->material, "AimActive");
    EXPECT_TRUE(s.character->allowShooting);
    EXPECT_TRUE(s.character->allowRelease);
    EXPECT_TRUE(s.character->throwAccess);
    // Clearing the flag by hand shows that it is set again by each frame and not just once at the
    // finish.
    s.character->allowRelease = false;
    s.frames(1);
    EXPECT_TRUE(s.character->allowRelease);
}

TEST_F(ThrowTest, TheCameraSwingsAndZoomsToThirtyFiveInAboutFiveSixthsOfASecond) {
    rt::GameObject& rig = s.camera->gameObject();
    EXPECT_EQ(rig.localPosition(), (Vec3{190, 225, -420}));
    EXPECT_NEAR(rig.localEulerAngles().x, 14, 1e-3);
    EXPECT_NEAR(rig.localEulerAngles().y, 340, 1e-3);
    // 30 degrees a second at the default rate: 25 degrees take 0.83 s, 41.7 frames at 50 per second.
    s.frames(40);
    // At 0.6 degrees a frame, 40 frames turn 24 of the 25 degrees, so the zoom is still one short.
    // Two more make 25.2, which may pass 35 slightly, hence the check for at most 35.
    EXPECT_GT(s.camera->fieldOfView, 35);
    s.frames(2);
    EXPECT_LE(s.camera->fieldOfView, 35);
    float fov = s.camera->fieldOfView;
    // A rig moved by hand after the zoom has ended must stay where it is put: the swing no longer
    // writes to it.
    rig.setLocalPosition({0, 0, 0});
    s.frames(5);
    EXPECT_EQ(s.camera->fieldOfView, fov);
    EXPECT_EQ(rig.localPosition(), (Vec3{0, 0, 0}));
}

TEST_F(ThrowTest, AFullThrowFliesTheBallAlongTheCurveAndCountsItOff) {
    drag(500, 560);
    EXPECT_EQ(s.character->InputCurrent, Inputs::Default);
    EXPECT_EQ(s.character->_inputStartPose, (Vec3{540, 600, 0}));
    EXPECT_EQ(s.character->_inputEndPose, (Vec3{500, 560, 0}));
    // The measure is start minus end, with 100 taken off x: 540 - 500 - 100 = -60 and 600 - 560 =
    // 40.
    EXPECT_EQ(s.character->difference, (Vec3{-60, 40, 0}));
    EXPECT_TRUE(s.ball->activeSelf());
    EXPECT_FALSE(s.character->coroutineAllowed);
    EXPECT_FALSE(s.character->throwAccess);
    EXPECT_FALSE(s.character->allowShooting);
    EXPECT_FALSE(s.character->allowRelease);
    EXPECT_TRUE(s.animator->getBool("Finish"));
    EXPECT_EQ(s.aimLine->material, "AimIdle");
    // The ball is counted off on release, while it is still in the air.
    EXPECT_EQ(round().shootingLimit, 4);
    EXPECT_EQ(s.ballsText->text, "Balls : 4");
    EXPECT_EQ(s.ballBot->localPosition(), (Vec3{-36.28571f, 0.4000015f, 0}));

    const BezierCurve& c = *s.curve;
    for (int frame = 0; frame < 10; ++frame) {
        // tParam is read before the next frame runs, so the position and the parameter compared
        // here were both left by the same frame.
        float t = s.character->tParam;
        EXPECT_EQ(s.ball->position(),
                  BezierCurve::CalculateQuadraticBezierPoint(t, c.point0->position(), c.point1->position(),
                                                             c.point2->position()));
        s.frames(1);
    }
    // Still no velocity after ten frames of flight: the ball is placed along the curve, and
    // physics takes over only at its end.
    EXPECT_EQ(s.ballBody->velocity, (Vec3{0, 0, 0}));
    s.frames(45);
    // About a second of flight; the force follows the last step, which may overshoot the end. Over
    // one 0.02 s physics step a force of 1000 gives the unit mass ball 20 units per second.
    EXPECT_EQ(s.ballBody->velocity, s.player->forward() * 20);
    EXPECT_GE(s.character->ballpos.z, c.point2->position().z - 60);
    // The parameter is back at 0 and the flight flag is open again, which the next throw needs.
    EXPECT_EQ(s.character->tParam, 0);
    EXPECT_TRUE(s.character->coroutineAllowed);
    EXPECT_FALSE(s.animator->getBool("Finish"));
    // Two seconds after the release the next aim may begin.
    EXPECT_FALSE(s.character->allowShooting);
    // With the 10 and 45 frames above, these make 100 since the release, which is 2 s.
    s.frames(45);
    EXPECT_TRUE(s.character->allowShooting);
    EXPECT_EQ(s.aimLine->material, "AimActive");
}

TEST_F(ThrowTest, TheFirstBallFliesOnATap) {
    // No drag is needed because the hidden ball keeps allowRelease set, so the lift alone throws.
    s.hold(300, 900);
    s.frames(1);
    s.release();
    s.frames(1);
    EXPECT_TRUE(s.ball->activeSelf());
    EXPECT_FALSE(s.character->coroutineAllowed);
    EXPECT_EQ(round().shootingLimit, 4);
    // The tap never aimed: the drag measure is the one last computed (none yet in this scene).
    EXPECT_EQ(s.character->difference, (Vec3{0, 0, 0}));
}

TEST_F(ThrowTest, ALaterTapOnlyArmsTheReleaseAndTheNextTouchThrows) {
    drag(500, 560);
    // 110 frames are 2.2 s, enough to outlast both the flight and the two-second pause.
    s.frames(110);
    ASSERT_TRUE(s.character->allowShooting);
    ASSERT_TRUE(s.character->coroutineAllowed);
    s.hold(600, 700);
    s.frames(1);
    s.release();
    s.frames(1);
    EXPECT_EQ(s.character->InputCurrent, Inputs::IsInputLast);
    EXPECT_TRUE(s.character->allowRelease);
    EXPECT_TRUE(s.character->coroutineAllowed);
    EXPECT_EQ(round().shootingLimit, 4);
    s.frames(1);
    drag(520, 580, 1);
    EXPECT_FALSE(s.character->coroutineAllowed);
    EXPECT_EQ(round().shootingLimit, 3);
}

TEST_F(ThrowTest, AFrameWithoutATouchChangesNoInputState) {
    drag(500, 560);
    s.frames(110);
    // The throw left InputCurrent at Default, so a reset by an idle frame would show against this
    // value.
    s.character->InputCurrent = Inputs::IsInputLast;
    Vec3 difference = s.character->difference;
    Vec3 current = s.character->_inputPositionCurrent;
    s.frames(3);
    EXPECT_EQ(s.character->InputCurrent, Inputs::IsInputLast);
    EXPECT_EQ(s.character->difference, difference);
    EXPECT_EQ(s.character->_inputPositionCurrent, current);
}

// The finger goes down at (540, 600) and ends at `to`. The expected difference is (540 - to.x -
// 100, 600 - to.y) divided by paraNormalize: for DiagonalOverFour, -160 / 4 = -40 and 200 / 4 =
// 50.
struct DragCase {
    const char* name;
    int paraNormalize;
    Vec3 to;
    Vec3 difference;
};

class DragMeasureTest : public ThrowTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragMeasureTest, TheDragIsMeasuredFromASideBias) {
    s.character->ParaNormalize = GetParam().paraNormalize;
    s.hold(540, 600);
    // The first frame only begins the touch, as a one-frame tap leaves the measure untouched; the
    // second one measures, even when the finger rests.
    s.frames(2);
    if (GetParam().to != Vec3{540, 600, 0}) {
        s.move(GetParam().to.x, GetParam().to.y);
        s.frames(1);
    }
    EXPECT_EQ(s.character->InputCurrent, Inputs::IsInputLast);
    EXPECT_EQ(s.character->difference, GetParam().difference);
}

INSTANTIATE_TEST_SUITE_P(Drags, DragMeasureTest,
                         ::testing::Values(DragCase{"Aside", 1, {540, 600, 0}, {-100, 0, 0}},
                                           DragCase{"Up", 1, {440, 500, 0}, {0, 100, 0}},
                                           DragCase{"AsideOverFour", 4, {540, 600, 0}, {-25, 0, 0}},
                                           DragCase{"DiagonalOverFour", 4, {600, 400, 0}, {-40, 50, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ThrowTest, AZeroDivisorIsALoggedErrorAndLeavesTheMeasure) {
    s.character->ParaNormalize = 0;
    // Drops lines logged during set-up, so that log[0] below comes from the division.
    rt::takeKeptLog();
    s.hold(540, 600);
    s.frames(2);
    EXPECT_EQ(s.character->difference, (Vec3{0, 0, 0}));
    auto log = rt::takeKeptLog();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log[0].text.find("ParaNormalize"), std::string::npos) << log[0].text;
}

TEST_F(ThrowTest, AReleaseDuringAFlightCountsABallButThrowsNothing) {
    drag(500, 560);
    // The first release cleared this flag. Setting it by hand lets a second touch through while
    // the ball is still flying.
    s.character->allowShooting = true;
    drag(520, 580, 1);
    EXPECT_EQ(round().shootingLimit, 3);
    EXPECT_EQ(s.ballsText->text, "Balls : 3");
    s.frames(60);
    // The velocity is that of a single push; a second throw would have disturbed it.
    EXPECT_EQ(s.ballBody->velocity, s.player->forward() * 20);
}

struct LastBallCase {
    const char* name;
    int standing;
    bool loses;
};

class LastBallTest : public ThrowTest, public ::testing::WithParamInterface<LastBallCase> {};

TEST_P(LastBallTest, TheLastBallLosesTwoSecondsLaterOnlyWithTargetsStanding) {
    round().shootingLimit = 1;
    round().successfulHit = GetParam().standing;
    drag(500, 560);
    EXPECT_EQ(round().shootingLimit, 0);
    s.frames(99);
    EXPECT_FALSE(s.character->allowShooting);
    // "Lose" is raised by hand just before frame 100, two seconds after the release. Whether that
    // frame clears it tells if the lose routine ran, so the losing case expects false and the
    // other expects it still set.
    s.animator->setBool("Lose", true);
    s.frames(1);
    EXPECT_FALSE(s.character->allowShooting);
    EXPECT_EQ(s.aimLine->material, "AimIdle");
    // The round's lose routine starts here and the character's own "Lose" is cleared after it.
    EXPECT_EQ(s.animator->getBool("Lose"), !GetParam().loses);
}

INSTANTIATE_TEST_SUITE_P(Standing, LastBallTest,
                         ::testing::Values(LastBallCase{"OneStandingLoses", 1, true},
                                           LastBallCase{"NoneStandingWins", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A finger that held the run and is lifted just past the finish never made an aim: it throws nothing,
// even while the hidden ball keeps the release armed, and dragging it bends nothing. A fresh tap then
// still throws the first ball.
TEST(ThrowMend, AFingerHeldSinceTheRunNeitherAimsNorThrows) {
    PlayerScene s;
    s.play();
    s.round->shootingLimit = 5;
    s.round->successfulHit = 1;
    // The finger must go down before finish(), which the fixture's SetUp() would already have
    // called.
    s.hold(540, 600);
    s.frames(2);
    s.finish();
    s.move(400, 300);
    s.frames(2);
    EXPECT_EQ(s.character->difference, (Vec3{0, 0, 0}));
    s.release();
    s.frames(1);
    EXPECT_FALSE(s.ball->activeSelf());
    EXPECT_EQ(s.round->shootingLimit, 5);
    // A wrongly counted throw would have written "Balls : 4".
    EXPECT_EQ(s.ballsText->text.find("4"), std::string::npos);
    s.hold(300, 900);
    s.frames(1);
    s.release();
    s.frames(1);
    EXPECT_TRUE(s.ball->activeSelf());
    EXPECT_EQ(s.round->shootingLimit, 4);
}

// A finger put down in the pause after a release, while aiming is not allowed, and dragged once it is
// allowed again aims from where it then is, never from the start of the earlier drag.
TEST_F(ThrowTest, ATouchBegunInThePauseAimsFromItsOwnPosition) {
    drag(500, 560);
    s.frames(20);
    ASSERT_FALSE(s.character->allowShooting);
    s.hold(900, 1500);
    s.frames(1);
    s.move(880, 1480);
    // 20 + 1 + 100 frames have passed since the release, so the pause ends while this finger is
    // still down.
    s.frames(100);
    ASSERT_TRUE(s.character->allowShooting);
    s.move(860, 1460);
    s.frames(1);
    EXPECT_EQ(s.character->_inputStartPose, (Vec3{860, 1460, 0}));
    s.move(800, 1400);
    s.frames(1);
    // Measured from (860, 1460): 860 - 800 - 100 = -40 and 1460 - 1400 = 60. From the earlier
    // drag's start it would be (-360, -800).
    EXPECT_EQ(s.character->difference, (Vec3{-40, 60, 0}));
    s.release();
    s.frames(1);
    EXPECT_EQ(round().shootingLimit, 3);
}

TEST_F(ThrowTest, NothingIsThrownWhileALosePanelShows) {
    // The panel is up before the finger goes down, so it covers the whole touch, and the ball
    // count must stay put too.
    s.loseScreen2->setActive(true);
    drag(500, 560);
    EXPECT_FALSE(s.ball->activeSelf());
    EXPECT_EQ(round().shootingLimit, 5);
}

} // namespace
