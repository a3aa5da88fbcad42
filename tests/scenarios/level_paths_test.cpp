// The paths a player takes through the shipped level scene, driven through `runtoss sim`: the panels
// on the way in, the run, the finish, throwing, winning, claiming, continuing, losing and replaying.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/sim_run.h"
#include "throw_script.h"

using scenario::kMiss;
using scenario::kRearm;
using scenario::kRunToFinish;
using scenario::throwAt;
using support::panelBits;
using support::runSim;
using support::SimRun;

namespace {

//                               loading start play win lose lose2 chest level
const std::string kStart = "01000000";
const std::string kPlay = "00100000";
const std::string kWin = "00010000";
const std::string kLose2 = "00000100";

float z(const nlohmann::json& objectDump) { return objectDump.at("object").at("position")[2].get<float>(); }
float velocity(const nlohmann::json& animatorDump) {
    return animatorDump.at("parameters").at("Velocity").get<float>();
}
std::string text(const nlohmann::json& labelDump) { return labelDump.at("text").get<std::string>(); }
nlohmann::json pref(const nlohmann::json& prefsDump, const char* key) {
    const nlohmann::json& all = prefsDump.at("prefs");
    return all.contains(key) ? all.at(key).at("value") : nlohmann::json();
}

// The x of every target of the level stored under "Level" = `level`, as the round gathers them.
std::vector<float> targetsOf(int level) {
    SimRun r = runSim("pref int Level " + std::to_string(level) +
                      "\nframes 1\ndump tag Obstacle\ndump tag MobileObstacle\ndump tag HangingObstacle\n");
    std::vector<float> xs;
    for (const nlohmann::json& d : r.of("tag"))
        for (const nlohmann::json& o : d.at("objects")) xs.push_back(o.at("position")[0].get<float>());
    return xs;
}

} // namespace

TEST(LevelPaths, TheStartPanelComesFirstAndItsButtonShowsThePlayPanel) {
    SimRun r =
        runSim("frames 1\ndump panels\nclick Canvas/StartScreen/Start\ndump panels\nframes 1\ndump panels\n"
               "dump log\n");
    ASSERT_EQ(r.status, 0) << r.describe();
    auto panels = r.of("panels");
    ASSERT_EQ(panels.size(), 3u) << r.describe();
    EXPECT_EQ(panelBits(panels[0]), kStart);
    EXPECT_EQ(panelBits(panels[1]), kPlay);
    EXPECT_EQ(panelBits(panels[2]), kPlay);
    EXPECT_EQ(r.of("log")[0].at("errors"), nlohmann::json::array());
}

TEST(LevelPaths, HoldingRunsThePlayerAndLiftingSlowsIt) {
    // A finger held on the start panel moves nothing; on the play panel it runs the player.
    SimRun r =
        runSim("frames 1\ndown 540 600\nframes 30\ndump object Player\nup\nframes 2\n"
               "click Canvas/StartScreen/Start\ndown 540 600\nframes 60\ndump object Player\n"
               "dump animator Player\nframes 30\ndump object Player\nup\nframes 15\ndump animator Player\n"
               "dump object Player\nframes 60\ndump object Player\ndump animator Player\nframes 30\n"
               "dump object Player\n");
    ASSERT_EQ(r.status, 0) << r.describe();
    auto at = r.of("object");
    auto anim = r.of("animator");
    ASSERT_EQ(at.size(), 6u) << r.describe();
    ASSERT_EQ(anim.size(), 3u) << r.describe();
    EXPECT_FLOAT_EQ(z(at[0]), 152) << "the start panel holds the runner";
    EXPECT_LT(z(at[1]), z(at[0]));
    EXPECT_LT(z(at[2]), z(at[1]));
    EXPECT_FLOAT_EQ(velocity(anim[0]), 0.3f) << "a full second of holding reaches the top speed";
    EXPECT_EQ(anim[0].at("state"), "Run");
    // Released: 0.6 per second off the speed, so a quarter second takes it to half; it still moves.
    EXPECT_NEAR(velocity(anim[1]), 0.15f, 1e-4f);
    EXPECT_LT(z(at[3]), z(at[2]));
    EXPECT_LE(velocity(anim[2]), 0.0f);
    EXPECT_EQ(anim[2].at("state"), "Idle");
    EXPECT_FLOAT_EQ(z(at[5]), z(at[4])) << "stopped once the speed is gone";
}

TEST(LevelPaths, TheFinishStoresTheThrowingLoseTypeAndEveryReleaseCountsABallOff) {
    // Level 1 has one target: five balls. Until the first throw even a tap throws.
    std::string script =
        std::string(kRunToFinish) +
        "dump prefs\ndown 540 600\nframes 1\nup\nframes 1\ndump label Canvas/PlayScreen/BallsText\n" +
        kRearm + "dump object Ball\ndump component Shooting\n" + kMiss +
        "frames 1\ndump label Canvas/PlayScreen/BallsText\n" +
        "frames 20\ndump object Ball\ndump component Shooting\ndump log\n";
    SimRun r = runSim(script);
    ASSERT_EQ(r.status, 0) << r.describe();
    EXPECT_EQ(pref(r.of("prefs")[0], "LoseType"), 1);
    auto balls = r.of("label");
    ASSERT_EQ(balls.size(), 2u);
    EXPECT_EQ(text(balls[0]), "Balls : 4");
    EXPECT_EQ(text(balls[1]), "Balls : 3");
    auto ball = r.of("object");
    EXPECT_TRUE(ball[0].at("object").at("active").get<bool>());
    EXPECT_NE(ball[0].at("object").at("position"), ball[1].at("object").at("position")) << "the ball flies";
    // Whether the tap struck depends on where the level's target stands; the miss strikes nothing.
    const nlohmann::json before = r.of("component")[0].at("component");
    const nlohmann::json round = r.of("component")[1].at("component");
    EXPECT_EQ(round.at("shootingLimit"), 3);
    EXPECT_EQ(round.at("successfulHit"), before.at("successfulHit")) << "a miss strikes nothing";
    EXPECT_EQ(r.of("log")[0].at("errors"), nlohmann::json::array());
}

class StrikingEveryTarget : public ::testing::TestWithParam<int> {};

// Standing targets only, so each aimed throw meets the target it aims at.
INSTANTIATE_TEST_SUITE_P(Levels, StrikingEveryTarget, ::testing::Values(0, 1, 2));

TEST_P(StrikingEveryTarget, WinsTheRoundAndShowsTheWinPanelTwoSecondsLater) {
    const int level = GetParam();
    std::vector<float> targets = targetsOf(level);
    ASSERT_FALSE(targets.empty());
    std::string script = "pref int Level " + std::to_string(level) + "\n" + kRunToFinish;
    for (size_t i = 0; i < targets.size(); ++i) {
        script += throwAt(targets[i]);
        script += i + 1 < targets.size() ? kRearm : "until field Shooting.win = true max 200\n";
    }
    script += "dump prefs\ndump label Canvas/PlayScreen/HitsText\ndump slider Canvas/PlayScreen/Progress\n"
              "frames 119\ndump panels\nframes 1\ndump panels\ndump log\n";
    SimRun r = runSim(script);
    ASSERT_EQ(r.status, 0) << r.describe();
    EXPECT_FLOAT_EQ(pref(r.of("prefs")[0], "GiftBar").get<float>(), 2.5f + 5.0f)
        << "the gift bar gains 5 once";
    EXPECT_EQ(text(r.of("label")[0]), "Hits : " + std::to_string(targets.size()));
    EXPECT_FLOAT_EQ(r.of("slider")[0].at("value").get<float>(), 1.0f);
    auto panels = r.of("panels");
    EXPECT_EQ(panelBits(panels[0]), kPlay);
    EXPECT_EQ(panelBits(panels[1]), kWin);
    EXPECT_EQ(r.of("log")[0].at("errors"), nlohmann::json::array());
}

TEST(LevelPaths, ClaimPaysOnceAndContinueBuildsTheNextLevelWithAFreshRunner) {
    std::string script = std::string(kRunToFinish) + throwAt(targetsOf(0).at(0)) +
                         "until visible Canvas/WinScreen max 400\n"
                         "dump label Canvas/WinScreen/Amount\n"
                         "click Canvas/WinScreen/Claim\nclick Canvas/WinScreen/Claim\nframes 60\n"
                         "dump prefs\ndump label Canvas/TopBar/Coins\n"
                         "click Canvas/WinScreen/Continue\nclick Canvas/WinScreen/Continue\n"
                         "until pref LevelText = 2 max 200\nframes 1\n"
                         "dump prefs\ndump panels\ndump label Canvas/PlayScreen/LevelText\n"
                         "dump label Canvas/PlayScreen/BallsText\nframes 60\ndump object Player\n"
                         "dump slider Canvas/PlayScreen/Health\ndump component CharacterControl\n"
                         "frames 300\ndump panels\ndump log\n";
    SimRun r = runSim(script);
    ASSERT_EQ(r.status, 0) << r.describe();
    const int offered = std::stoi(text(r.dump("label Canvas/WinScreen/Amount")));
    EXPECT_GT(offered, 0);
    auto prefs = r.of("prefs");
    EXPECT_EQ(pref(prefs[0], "totalCoinKey"), offered) << "two presses, one payment";
    EXPECT_EQ(text(r.dump("label Canvas/TopBar/Coins")), std::to_string(offered));
    // Continue: the next template and level number, and the second press skipped nothing.
    EXPECT_EQ(pref(prefs[1], "Level"), 1);
    EXPECT_EQ(pref(prefs[1], "LevelText"), 2);
    EXPECT_EQ(pref(prefs[1], "totalCoinKey"), offered);
    EXPECT_EQ(panelBits(r.of("panels")[0]), kPlay);
    EXPECT_EQ(text(r.dump("label Canvas/PlayScreen/LevelText")), "2");
    EXPECT_EQ(text(r.dump("label Canvas/PlayScreen/BallsText")), "Balls : 5");
    // The runner came back to the start without meeting the course on the way.
    EXPECT_FLOAT_EQ(z(r.of("object")[0]), 152);
    EXPECT_FLOAT_EQ(r.of("slider")[0].at("value").get<float>(), 1.0f);
    const nlohmann::json runner = r.of("component")[0].at("component");
    EXPECT_FALSE(runner.at("healthReduce").get<bool>());
    EXPECT_FALSE(runner.at("damageControl").get<bool>());
    EXPECT_FALSE(runner.at("finishControl").get<bool>());
    EXPECT_EQ(panelBits(r.of("panels")[1]), kPlay) << "the won round does not come back";
    const nlohmann::json log = r.of("log")[0];
    EXPECT_EQ(log.at("errors"), nlohmann::json::array());
    EXPECT_EQ(log.at("warnings").size(), 2u) << "each second press is refused: " << log.dump();
}

TEST(LevelPaths, RunningOutOfBallsShowsTheThrowingLosePanelAndReplayRebuildsTheLevel) {
    // Five balls, five misses. The lose panel comes four seconds after the last release (two for the
    // ball, two for the lose sequence).
    std::string script = std::string(kRunToFinish) + kMiss;
    for (int i = 0; i < 4; ++i) script += std::string(kRearm) + kMiss;
    script += "frames 1\ndump label Canvas/PlayScreen/BallsText\nframes 230\ndump panels\n"
              "until visible Canvas/LoseScreen2 max 20\ndump panels\ndump prefs\n"
              "click Canvas/LoseScreen2/Replay\nframes 1\ndump panels\ndump prefs\ndump tag Obstacle\n"
              "dump label Canvas/PlayScreen/BallsText\ndump label Canvas/PlayScreen/HitsText\n"
              "dump label Canvas/PlayScreen/LevelText\nframes 30\ndump object Player\n"
              "dump slider Canvas/PlayScreen/Health\ndump log\n";
    SimRun r = runSim(script);
    ASSERT_EQ(r.status, 0) << r.describe();
    const std::string balls = "label Canvas/PlayScreen/BallsText";
    EXPECT_EQ(text(r.dump(balls, 0)), "Balls : 0");
    auto panels = r.of("panels");
    EXPECT_EQ(panelBits(panels[0]), kPlay) << "not yet";
    EXPECT_EQ(panelBits(panels[1]), kLose2);
    auto prefs = r.of("prefs");
    EXPECT_EQ(pref(prefs[0], "LoseType"), 1);
    // Replay: the same level, its target standing again, a full set of balls, the runner at the start.
    EXPECT_EQ(panelBits(panels[2]), kPlay);
    EXPECT_EQ(pref(prefs[1], "Level"), 0);
    EXPECT_EQ(pref(prefs[1], "LevelText"), 1);
    EXPECT_EQ(r.of("tag")[0].at("objects").size(), 1u);
    EXPECT_EQ(text(r.dump(balls, 1)), "Balls : 5");
    EXPECT_EQ(text(r.dump("label Canvas/PlayScreen/HitsText")), "Hits : 0");
    EXPECT_EQ(text(r.dump("label Canvas/PlayScreen/LevelText")), "1");
    EXPECT_FLOAT_EQ(z(r.of("object")[0]), 152);
    EXPECT_FLOAT_EQ(r.of("slider")[0].at("value").get<float>(), 1.0f);
    EXPECT_EQ(r.of("log")[0].at("errors"), nlohmann::json::array());
}

// A hit is seen: the struck target flies off, and a flash shows where the ball struck, for a moment
// only. A miss flashes nothing.
TEST(LevelPaths, AStrikeFlashesWhereTheBallHitAndTheTargetFliesOff) {
    std::vector<float> targets = targetsOf(0);
    ASSERT_EQ(targets.size(), 1u);
    std::string script =
        std::string("pref int Level 0\n") + kRunToFinish + "frames 60\n" + kMiss +
        "frames 70\ndump object HitFlash\n" + kRearm + throwAt(targets[0]) +
        "until field Shooting.win = true max 200\ndump object HitFlash\ndump object Target0\n"
        "frames 60\ndump object HitFlash\ndump object Target0\n";
    SimRun r = runSim(script);
    ASSERT_EQ(r.status, 0) << r.describe();
    auto objects = r.of("object");
    ASSERT_EQ(objects.size(), 5u) << r.describe();
    auto active = [&](size_t i) { return objects[i].at("object").at("active").get<bool>(); };
    auto position = [&](size_t i) { return objects[i].at("object").at("position"); };
    EXPECT_FALSE(active(0)) << "a miss flashes nothing";
    EXPECT_TRUE(active(1)) << "the strike flashes";
    EXPECT_LT(std::abs(position(1)[0].get<float>() - targets[0]), 20) << "where the ball struck";
    EXPECT_FALSE(active(3)) << "the flash is gone a second later";
    // Pushed away from the camera (along -z), off the stand.
    EXPECT_LT(position(4)[2].get<float>(), position(2)[2].get<float>() - 20);
}
