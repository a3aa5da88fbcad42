/*
 * Checks the run side of a level frame by frame: speed, progress, damage, swimming, platforms, the
 * finish and the ray ahead. Tests hold or release the pointer, or pass tagged objects to the
 * contact handlers, then step frames of 0.02 s and compare with values worked out from the same
 * rates. Expected frame counts depend on that step: speed rises by 0.008 and falls by 0.012 per
 * frame, health drains by 0.02, and one second is 50 frames. A scene that has not been put into
 * play keeps the runner still but refreshes its bars.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "player_scene.h"

namespace {

using rt::Vec3;

struct EngelCase {
    int engels;
    int engelCount;
};

class EngelCountTest : public ::testing::TestWithParam<EngelCase> {};

// The table fits half the number of obstacles, rounded down, but never less than 3: 5 gives 3
// rather than 2, 7 gives 3 and 11 gives 5.
TEST_P(EngelCountTest, ObstacleCountSetsTheDamageDivisor) {
    PlayerScene s(GetParam().engels);
    s.frames(1);
    EXPECT_EQ(s.character->engelCount, GetParam().engelCount);
}

INSTANTIATE_TEST_SUITE_P(Levels, EngelCountTest,
                         ::testing::Values(EngelCase{0, 3}, EngelCase{4, 3}, EngelCase{5, 3}, EngelCase{6, 3},
                                           EngelCase{7, 3}, EngelCase{10, 5}, EngelCase{11, 5}),
                         [](const auto& info) { return std::to_string(info.param.engels) + "Engels"; });

TEST(RunStart, FirstFrameFillsTheBarsAndClearsTheLoseType) {
    PlayerScene s;
    // The lose type and the bar are spoiled before the first frame, so the values below must come
    // from the character's start.
    rt::prefs().setInt("LoseType", 1);
    s.healthBar->setValue(0.2f);
    s.frames(1);
    EXPECT_EQ(CharacterControl::characterControl.get(), s.character);
    EXPECT_FALSE(s.aimLine->enabled());
    EXPECT_EQ(s.character->VelocityHash, rt::Animator::stringToHash("Velocity"));
    EXPECT_FLOAT_EQ(s.character->firstPosition, 152);
    EXPECT_FLOAT_EQ(s.health(), 1);
    EXPECT_EQ(s.healthText->text, "Health: % 100");
    EXPECT_EQ(rt::prefs().getInt("LoseType"), 0);
    EXPECT_TRUE(s.character->coroutineAllowed);
}

TEST(RunSpeed, HoldingRisesByFrameTimeOvershootsOnceThenHolds) {
    PlayerScene s;
    s.play();
    s.hold();
    float expected = 0;
    float z = s.player->position().z;
    // 0.3 / (0.02 * 0.4) = 37.5 frames: the 38th ends above the top speed, the 39th clamps it.
    for (int frame = 1; frame <= 38; ++frame) {
        s.frames(1);
        // The sum is built in single precision, one step at a time, so it gathers the same
        // rounding as the character's own velocity.
        expected += PlayerScene::kDt * 0.4f;
        ASSERT_FLOAT_EQ(s.character->velocity, expected) << "frame " << frame;
        // Movement is per frame, not scaled by frame time.
        ASSERT_NEAR(s.player->position().z, z - expected * 9, 1e-3) << "frame " << frame;
        z = s.player->position().z;
    }
    EXPECT_GT(s.character->velocity, 0.3f);
    s.frames(1);
    EXPECT_FLOAT_EQ(s.character->velocity, 0.3f);
    s.frames(5);
    EXPECT_FLOAT_EQ(s.character->velocity, 0.3f);
    EXPECT_FLOAT_EQ(s.animator->getFloat("Velocity"), 0.3f);
}

TEST(RunSpeed, ReleasingSlowsToAStopInHalfASecond) {
    PlayerScene s;
    s.play();
    s.hold();
    // Holding reaches the top speed within 39 frames, so after 45 the slowdown starts from exactly
    // 0.3.
    s.frames(45);
    s.release();
    s.frames(1); // the release frame itself no longer holds
    EXPECT_NEAR(s.character->velocity, 0.3f - PlayerScene::kDt * 0.6f, 1e-6);
    // Each frame takes off 0.02 * 0.6 = 0.012, so 0.3 lasts 25 frames: the release frame and these
    // 24.
    s.frames(24);
    EXPECT_NEAR(s.character->velocity, 0, 1e-6);
    // The step may end just below zero; the next frame cuts it to zero.
    s.frames(2);
    EXPECT_EQ(s.character->velocity, 0);
    float z = s.player->position().z;
    s.frames(3);
    EXPECT_EQ(s.player->position().z, z);
    EXPECT_EQ(s.animator->getFloat("Velocity"), 0);
}

// The runner is held both by the start panel and after a switch to the loading panel, even with
// the pointer down. Progress and health are still updated in those frames.
TEST(RunGate, StartPanelHoldsTheRunnerButTheBarsRefresh) {
    for (bool loading : {false, true}) {
        SCOPED_TRACE(loading);
        PlayerScene s;
        s.frames(1);
        if (loading) s.ui->LoadGameUI();
        s.hold();
        s.character->healthReduce = true;
        CharacterControl::finalHealth = 0.9f;
        // Twice the 711 units that give 0.35 in the progress test make 1422, hence 0.7.
        s.player->setPosition({-110, 119.6f, 152 - 1422});
        s.frames(3);
        EXPECT_EQ(s.character->velocity, 0);
        EXPECT_EQ(s.player->position().z, 152 - 1422);
        EXPECT_FLOAT_EQ(s.progress->value(), 0.7f);
        EXPECT_EQ(s.progressText->text, "% 70");
        // Three frames drain 3 * 0.02 = 0.06. The result, 0.94, is still above the target of 0.9,
        // so the drain has not been cut short.
        EXPECT_FLOAT_EQ(s.health(), 0.94f);
        EXPECT_EQ(s.healthText->text, "Health: % 94");
    }
}

// The share is the distance covered from the starting z: 711 forward gives 0.35. Standing 100
// behind the start gives 0 instead of a negative value, and 5000 forward stops at 1.
TEST(RunProgress, ForwardRunFillsSevenTenthsAndClampsAtBothEnds) {
    PlayerScene s;
    s.frames(1);
    for (auto [z, value, text] :
         {std::tuple{152.0f - 711, 0.35f, "% 35"}, std::tuple{152.0f + 100, 0.0f, "% 0"},
          std::tuple{152.0f - 5000, 1.0f, "% 100"}}) {
        s.player->setPosition({-110, 119.6f, z});
        s.frames(1);
        EXPECT_NEAR(s.progress->value(), value, 1e-5) << z;
        EXPECT_EQ(s.progressText->text, text) << z;
    }
}

class HitTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.play();
        rt::takeKeptLog();
    }
    PlayerScene s{4};
};

// The target is 1/3 and each frame drains 0.02. After 33 frames the bar stands at 0.34, still
// above it; the 34th takes it to 0.32, and the drain stops there without snapping back to the
// target.
TEST_F(HitTest, FirstHitDrainsToAThirdInThirtyFourFramesWithKnockBack) {
    s.hold();
    s.frames(30);
    float z = s.player->position().z;
    s.character->onTriggerEnter(s.tagged("Engel"));
    EXPECT_TRUE(s.character->damageControl);
    EXPECT_FLOAT_EQ(s.character->velocity, -0.3f);
    EXPECT_NEAR(CharacterControl::finalHealth, 1.0f / 3, 1e-6);
    EXPECT_TRUE(s.animator->getBool("Bump"));
    EXPECT_TRUE(s.warning->activeSelf());
    // The animator's speed is noted after the hit because it must stay frozen during the
    // knock-back, although the real velocity is negative and changing.
    float shownSpeed = s.animator->getFloat("Velocity");
    s.frames(1);
    // Knocked back: moves backward, recovering at the acceleration; the pointer is ignored.
    EXPECT_NEAR(s.player->position().z, z + (0.3f - PlayerScene::kDt * 0.4f) * 9, 1e-3);
    EXPECT_EQ(s.animator->getFloat("Velocity"), shownSpeed);
    s.frames(32);
    EXPECT_TRUE(s.character->healthReduce);
    s.frames(1);
    EXPECT_FALSE(s.character->healthReduce);
    EXPECT_NEAR(s.health(), 0.32f, 1e-5);
    EXPECT_EQ(s.healthText->text, "Health: % 32");
    s.frames(10);
    EXPECT_NEAR(s.health(), 0.32f, 1e-5);
    EXPECT_FALSE(s.character->loseControl);
    // Recovery one second after the hit.
    s.frames(5);
    EXPECT_TRUE(s.character->damageControl);
    s.frames(1);
    EXPECT_FALSE(s.character->damageControl);
    EXPECT_FALSE(s.animator->getBool("Bump"));
    EXPECT_FALSE(s.warning->activeSelf());
    s.frames(1);
    EXPECT_GT(s.character->velocity, 0); // held again once recovered
}

TEST_F(HitTest, SecondHitLosesNearFourPercentAndTheLoseRepeatsUntilReset) {
    s.character->onCollisionEnter(s.tagged("Engel"));
    // Sixty frames let both the first drain and the knock-back finish, so the second hit starts
    // from a settled 0.32.
    s.frames(60);
    s.character->onCollisionEnter(s.tagged("Engel"));
    int frames = 0;
    // The limit of 40 frames keeps a missing loss from looping forever; the assertion after the
    // loop then reports it.
    while (!s.character->loseControl && frames < 40) {
        s.frames(1);
        ++frames;
    }
    ASSERT_TRUE(s.character->loseControl);
    // From 0.32, thirteen steps leave 0.06 and the fourteenth leaves 0.04, the first value under
    // the 5 percent line.
    EXPECT_NEAR(s.health(), 0.04f, 1e-5);
    EXPECT_TRUE(s.animator->getBool("Lose"));
    EXPECT_TRUE(s.shown(s.loseScreen));
    EXPECT_FALSE(s.shown(s.loseScreen2));
    EXPECT_FALSE(s.shown(s.playScreen));
    // The target lies below the bar's minimum, so the drain and the lose steps go on.
    s.frames(5);
    EXPECT_EQ(s.health(), 0);
    EXPECT_TRUE(s.character->healthReduce);
    // The panel is hidden by hand to show that the lose steps run again on the next frame. They
    // stop only when Reset ends the drain.
    s.loseScreen->setActive(false);
    s.frames(1);
    EXPECT_TRUE(s.shown(s.loseScreen));
    s.character->velocity = 0;
    s.character->Reset();
    s.frames(1);
    EXPECT_FALSE(s.character->healthReduce);
    EXPECT_FLOAT_EQ(s.health(), 1);
}

struct LowHealthCase {
    const char* name;
    float health;
    bool losesAtOnce;
};

class LowHealthHitTest : public HitTest, public ::testing::WithParamInterface<LowHealthCase> {};

// The decision is made inside the contact handler, before any frame runs. With too little health
// the hit loses at once and starts no knock-back; otherwise the knock-back begins and the loss
// comes from the drain, as when 0.06 drops to 0.04.
TEST_P(LowHealthHitTest, AHitAtOrBelowFivePercentLosesWithoutKnockBack) {
    s.healthBar->setValue(GetParam().health);
    s.character->onTriggerEnter(s.tagged("Engel"));
    EXPECT_EQ(s.character->loseControl, GetParam().losesAtOnce);
    EXPECT_EQ(s.character->damageControl, !GetParam().losesAtOnce);
    EXPECT_EQ(s.shown(s.loseScreen), GetParam().losesAtOnce);
    if (!GetParam().losesAtOnce) {
        // The next drain step takes it under the line.
        s.frames(1);
        EXPECT_TRUE(s.character->loseControl);
    }
}

// Single-precision 0.05 lies just above 0.05 in double precision.
INSTANTIATE_TEST_SUITE_P(Health, LowHealthHitTest,
                         ::testing::Values(LowHealthCase{"BelowTheLimit", 0.04f, true},
                                           LowHealthCase{"Empty", 0.0f, true},
                                           LowHealthCase{"AtTheLimitWhichIsJustAbove", 0.05f, false},
                                           LowHealthCase{"AboveTheLimit", 0.06f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HitTest, TheWarningFadesInAndOutAfterTheContactsDelay) {
    // A trigger hit fades out after 1 s, a collision hit after 2 s; each fade takes 1 s.
    for (auto [trigger, outAt] : {std::pair{true, 50}, std::pair{false, 100}}) {
        SCOPED_TRACE(trigger);
        s.warningGroup->setAlpha(0);
        if (trigger)
            s.character->onTriggerEnter(s.tagged("Engel"));
        else
            s.character->onCollisionEnter(s.tagged("Engel"));
        s.frames(25);
        // Half a second into a fade of one second the alpha is about 0.5. The tolerance of 0.03
        // allows for one frame, which changes it by 0.02.
        EXPECT_NEAR(s.warningGroup->alpha(), 0.5f, 0.03f);
        // This brings the total to outAt frames, the moment the fade-out begins, so the alpha must
        // be full here for both kinds of contact.
        s.frames(outAt - 25);
        EXPECT_NEAR(s.warningGroup->alpha(), 1, 1e-6);
        s.frames(25);
        EXPECT_NEAR(s.warningGroup->alpha(), 0.5f, 0.03f);
        s.frames(40);
        EXPECT_EQ(s.warningGroup->alpha(), 0);
        // The first hit left the bar at 0.32. Refilling it and stopping the drain keeps the second
        // hit from ending in a loss.
        s.character->healthReduce = false;
        s.healthBar->setValue(1);
    }
}

// The state of a revive is set by hand, without a hit, so only the WaitDamage call can end it.
// Nothing may change through frame 49; frame 50 completes the second.
TEST_F(HitTest, WaitDamageEndsARevivesKnockBackOneSecondLater) {
    s.character->damageControl = true;
    s.character->velocity = -0.3f;
    s.reborn->setActive(true);
    s.animator->setBool("Bump", true);
    s.character->WaitDamage();
    s.frames(49);
    EXPECT_TRUE(s.reborn->activeSelf());
    s.frames(1);
    EXPECT_FALSE(s.reborn->activeSelf());
    EXPECT_FALSE(s.character->damageControl);
    EXPECT_FALSE(s.animator->getBool("Bump"));
}

TEST(Swimming, InAndOutToggleTheBodyTheSpeedAndTheHeight) {
    PlayerScene s;
    s.play();
    Vec3 start = s.player->position();
    s.character->onTriggerEnter(s.tagged("SwimIn"));
    EXPECT_TRUE(s.animator->getBool("Swim"));
    EXPECT_TRUE(s.body->isTrigger);
    EXPECT_EQ(s.character->speedrun, 6);
    EXPECT_EQ(s.player->position(), (start + Vec3{0, -5, 0}));
    // A zone met again in the same state (a knock-back across its edge) does nothing twice.
    s.character->onTriggerEnter(s.tagged("SwimIn"));
    EXPECT_EQ(s.character->speedrun, 6);
    EXPECT_EQ(s.player->position(), (start + Vec3{0, -5, 0}));
    s.character->onTriggerEnter(s.tagged("SwimOut"));
    EXPECT_FALSE(s.animator->getBool("Swim"));
    EXPECT_FALSE(s.body->isTrigger);
    EXPECT_EQ(s.character->speedrun, 9);
    // Entering lowers the runner by 5 and leaving lifts it by 8, so it ends 3 above where it
    // began: 119.6, then 114.6, then 122.6. A repeated zone would add to this if the handlers did
    // not check the current state.
    EXPECT_EQ(s.player->position(), (start + Vec3{0, 3, 0}));
    s.character->onTriggerEnter(s.tagged("SwimOut"));
    EXPECT_EQ(s.character->speedrun, 9);
    EXPECT_EQ(s.player->position(), (start + Vec3{0, 3, 0}));
}

TEST(Platforms, AContactCarriesTheRunnerUntilItEnds) {
    PlayerScene s;
    s.play();
    auto& platform = s.tagged("Platform", {-100, 100, 100});
    Vec3 start = s.player->position();
    s.character->onCollisionEnter(platform);
    EXPECT_EQ(s.player->parent(), &platform);
    // Becoming a child of the platform must keep the world position. Only a later move of the
    // platform, here 20 along x, shifts the runner, and that shift stays after the contact ends.
    EXPECT_EQ(s.player->position(), start);
    platform.setPosition({-80, 100, 100});
    EXPECT_EQ(s.player->position(), (start + Vec3{20, 0, 0}));
    s.character->onCollisionExit(platform);
    EXPECT_EQ(s.player->parent(), nullptr);
    EXPECT_EQ(s.player->position(), (start + Vec3{20, 0, 0}));
    // Leaving a trigger and touching untagged objects change nothing.
    s.character->onCollisionEnter(s.tagged("Floor"));
    s.character->onTriggerExit(platform);
    EXPECT_EQ(s.player->parent(), nullptr);
}

TEST(Finish, CrossingStoresTheLoseTypeAndStopsTheRunSide) {
    PlayerScene s;
    s.play();
    s.hold();
    s.frames(20);
    // A drain towards 0 is left running on purpose, so a health bar that stays still proves that
    // the finish stopped it. With the pointer still held, the same goes for the position.
    s.character->healthReduce = true;
    CharacterControl::finalHealth = 0;
    s.character->onTriggerEnter(s.tagged("Finish"));
    EXPECT_TRUE(s.character->finishControl);
    EXPECT_EQ(rt::prefs().getInt("LoseType"), 1);
    float z = s.player->position().z;
    float progress = s.progress->value();
    float health = s.health();
    s.frames(5);
    EXPECT_EQ(s.player->position().z, z);
    EXPECT_EQ(s.progress->value(), progress);
    EXPECT_EQ(s.health(), health);
}

TEST(ForwardRay, APlatformAheadStopsTheRunnerWhoThenOnlyCreeps) {
    PlayerScene s;
    s.play();
    // The runner faces -z; the ray starts 15 below its position and reaches 40 ahead.
    auto& ahead = s.tagged("Platform", {-110, 104.6f, 152 - 30});
    ahead.addComponent<rt::BoxCollider>().size = {20, 4, 10};
    s.hold();
    s.frames(10);
    // Ten held frames would give 0.08, but the ray clears the speed every frame, so only the last
    // frame's gain of 0.008 is left. The runner still moves a little each frame.
    EXPECT_FLOAT_EQ(s.character->velocity, PlayerScene::kDt * 0.4f);
    EXPECT_FLOAT_EQ(s.animator->getFloat("Velocity"), PlayerScene::kDt * 0.4f);
    // Without the tag the same box no longer blocks, and the speed builds up again past five
    // steps' worth.
    ahead.setTag("Untagged");
    s.frames(10);
    EXPECT_GT(s.character->velocity, 5 * PlayerScene::kDt * 0.4f);
}

TEST(ForwardRay, ThingsOutOfReachOrOtherwiseTaggedDoNotStopTheRunner) {
    // The platform's near face is 58 ahead, beyond the reach of 40. The obstacle's is 28 ahead,
    // within reach but with a tag the ray ignores. Three frames move the runner less than half a
    // unit, so neither distance changes enough to matter.
    for (auto [tag, z] : {std::pair{"Platform", 152.0f - 60}, std::pair{"Engel", 152.0f - 30}}) {
        SCOPED_TRACE(tag);
        PlayerScene s;
        s.play();
        auto& box = s.tagged(tag, {-110, 104.6f, z});
        box.addComponent<rt::BoxCollider>().size = {20, 4, 4};
        s.hold();
        s.frames(3);
        EXPECT_FLOAT_EQ(s.character->velocity, 3 * PlayerScene::kDt * 0.4f);
    }
}

} // namespace
