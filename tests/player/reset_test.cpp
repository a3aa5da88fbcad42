/*
 * Checks what the character's Reset restores and what it leaves alone. Each test starts from a
 * scene already in play, disturbs part of the state through the contact handlers or direct writes,
 * resets, and compares with the starting values. Most checks come straight after the call, without
 * a frame, so Reset itself must do the work. The reset also reaches beyond the character, to the
 * opponent, the ball, the panels, the camera and the tags of standing targets.
 */
#include <gtest/gtest.h>

#include "platform/prefs/prefs.h"
#include "player_scene.h"

namespace {

using rt::Vec3;

const Vec3 kPlayerStart{-110, 119.6f, 152};
// The scene gives the opponent no position of its own, so finding it here shows that the reset
// placed it.
const Vec3 kBotStart{144, 122.4f, 160};

class ResetTest : public ::testing::Test {
protected:
    void SetUp() override { s.play(); }
    void reset() {
        // Reset does not touch the velocity, so the helper stops the runner first. The test for
        // untouched state calls Reset directly for that reason.
        s.character->velocity = 0;
        s.character->Reset();
    }
    PlayerScene s;
};

TEST_F(ResetTest, WhileSwimmingEndsTheSwimAtTheStart) {
    s.character->onTriggerEnter(s.tagged("SwimIn"));
    reset();
    EXPECT_FALSE(s.body->isTrigger);
    EXPECT_FALSE(s.animator->getBool("Swim"));
    EXPECT_EQ(s.character->speedrun, 9);
    // Entering the water lowered the runner by 5, to a height of 114.6. The comparison with 119.6
    // shows that leaving the swim adds no leftover offset.
    EXPECT_EQ(s.player->position(), kPlayerStart);
}

// The contact makes the platform the runner's parent. The start position must hold in world space,
// not relative to the platform at (300, 50, -400).
TEST_F(ResetTest, WhileRidingLeavesThePlatformBehind) {
    auto& platform = s.tagged("Platform", {300, 50, -400});
    s.character->onCollisionEnter(platform);
    reset();
    EXPECT_EQ(s.player->parent(), nullptr);
    EXPECT_EQ(s.player->position(), kPlayerStart);
}

TEST_F(ResetTest, MarksEveryStandingTargetAsWaste) {
    std::vector<rt::GameObject*> targets;
    for (const char* tag : {"Obstacle", "MobileObstacle", "HangingObstacle"})
        targets.push_back(&s.tagged(tag));
    auto& hidden = s.tagged("Obstacle");
    // An inactive obstacle keeps its tag, so only targets active in the scene are marked.
    hidden.setActive(false);
    auto& other = s.tagged("BotObstacle");
    reset();
    for (auto* t : targets) EXPECT_EQ(t->tag(), "Waste") << t->name();
    EXPECT_EQ(hidden.tag(), "Obstacle");
    EXPECT_EQ(other.tag(), "BotObstacle");
}

TEST_F(ResetTest, RestoresTheRunStateBarsPanelsAndCamera) {
    // A real hit starts the drain, the knock-back and the warning, and ten frames at 0.02 each
    // take the bar down to 0.8. The reset therefore interrupts a drain in progress; the writes
    // below spoil the rest by hand.
    s.character->onTriggerEnter(s.tagged("Engel"));
    s.frames(10);
    s.character->finishControl = true;
    s.character->loseControl = true;
    s.reborn->setActive(true);
    s.ball->setActive(true);
    s.ui->WinGameUI();
    s.animator->setBool("Win", true);
    s.animator->setBool("Finish", true);
    s.animator->setFloat("Velocity", 0.2f);
    s.camera->fieldOfView = 35;
    s.camera->gameObject().setLocalPosition({190, 225, -420});
    s.aimLine->material = "AimActive";
    reset();
    EXPECT_FALSE(s.character->healthReduce);
    EXPECT_FALSE(s.character->finishControl);
    EXPECT_FALSE(s.character->loseControl);
    EXPECT_FALSE(s.character->damageControl);
    EXPECT_FALSE(s.reborn->activeSelf());
    EXPECT_FALSE(s.warning->activeSelf());
    EXPECT_FALSE(s.ball->activeSelf());
    EXPECT_TRUE(s.shown(s.playScreen));
    EXPECT_FALSE(s.shown(s.winScreen));
    for (const char* flag : {"Finish", "Lose", "Win", "Swim", "Bump", "Reset"})
        EXPECT_FALSE(s.animator->getBool(flag)) << flag;
    EXPECT_TRUE(s.animator->getBool("Alive"));
    EXPECT_EQ(s.animator->getFloat("Velocity"), 0);
    EXPECT_FLOAT_EQ(s.health(), 1);
    EXPECT_EQ(s.healthText->text, "Health: % 100");
    EXPECT_EQ(s.progress->value(), 0);
    EXPECT_EQ(s.progressText->text, "% 0");
    EXPECT_EQ(s.aimLine->material, "AimIdle");
    rt::GameObject& rig = s.camera->gameObject();
    EXPECT_EQ(rig.localPosition(), (Vec3{93, 130, -185}));
    EXPECT_NEAR(rig.localEulerAngles().x, 18, 1e-3);
    // An angle of 340 degrees is the same turn as -20, reported in the range from 0 to 360.
    EXPECT_NEAR(rig.localEulerAngles().y, 340, 1e-3);
    EXPECT_EQ(s.camera->fieldOfView, 60);
}

// These values survive a reset, so a caller that wants a fresh aim or a standing runner has to
// clear them itself. Each is set to something recognisable first, so that a reset to a default
// would show.
TEST_F(ResetTest, LeavesTheAimTheCountsAndTheStoredLoseTypeAlone) {
    auto& c = *s.character;
    c.velocity = 0.25f;
    c.allowShooting = true;
    c.allowRelease = true;
    c.throwAccess = true;
    c.InputCurrent = CharacterControl::Inputs::IsInputLast;
    c.difference = {3, 4, 0};
    CharacterControl::finalHealth = 0.4f;
    c.firstPosition = 100;
    c.engelCount = 5;
    s.aimLine->setEnabled(true);
    rt::prefs().setInt("LoseType", 1);
    Vec3 bend = s.curve->point1->position();
    c.Reset();
    EXPECT_EQ(c.velocity, 0.25f);
    EXPECT_TRUE(c.allowShooting);
    EXPECT_TRUE(c.allowRelease);
    EXPECT_TRUE(c.throwAccess);
    EXPECT_EQ(c.InputCurrent, CharacterControl::Inputs::IsInputLast);
    EXPECT_EQ(c.difference, (Vec3{3, 4, 0}));
    EXPECT_EQ(CharacterControl::finalHealth, 0.4f);
    EXPECT_EQ(c.firstPosition, 100);
    EXPECT_EQ(c.engelCount, 5);
    EXPECT_TRUE(s.aimLine->enabled());
    EXPECT_EQ(rt::prefs().getInt("LoseType"), 1);
    EXPECT_EQ(s.curve->point1->position(), bend);
}

// A swimming opponent ends 5 above its start, at 122.4 + 5 = 127.4, because ending the swim lifts
// it after it has been placed. It also has to leave its platform, or the position would depend on
// the parent.
TEST_F(ResetTest, PlacesTheOpponentAndEndsItsSwimAboveItsStart) {
    for (bool swimming : {false, true}) {
        SCOPED_TRACE(swimming);
        auto& platform = s.tagged("Platform");
        s.bot->setParent(&platform);
        s.botBody->isTrigger = swimming;
        s.botAnimator->setBool("Swim", swimming);
        s.botControl->speedrun = 6;
        reset();
        EXPECT_EQ(s.bot->parent(), nullptr);
        // The opponent faces -z, so its own up is world up.
        EXPECT_EQ(s.bot->position(), (swimming ? kBotStart + Vec3{0, 5, 0} : kBotStart));
        EXPECT_FALSE(s.botBody->isTrigger);
        EXPECT_FALSE(s.botAnimator->getBool("Swim"));
        EXPECT_EQ(s.botControl->speedrun, 9);
    }
}

TEST_F(ResetTest, AFlightInProgressRunsToItsEndOnTheHiddenBall) {
    s.finish();
    s.hold();
    s.frames(2);
    s.release();
    // Eleven frames after the release the throw is still under way, which the next line confirms
    // through coroutineAllowed being false.
    s.frames(11);
    ASSERT_FALSE(s.character->coroutineAllowed);
    reset();
    EXPECT_FALSE(s.ball->activeSelf());
    // The reset hides the ball but does not stop the flight: the position still changes on the
    // next frame. Only when the flight ends do tParam return to 0 and coroutineAllowed to true, so
    // a new throw has to wait for that.
    Vec3 before = s.ball->position();
    s.frames(1);
    EXPECT_NE(s.ball->position(), before);
    s.frames(50);
    EXPECT_EQ(s.character->tParam, 0);
    EXPECT_TRUE(s.character->coroutineAllowed);
    EXPECT_FALSE(s.animator->getBool("Finish"));
}

} // namespace
