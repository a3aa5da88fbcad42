// The opponent as a rival on the shipped content, driven through `runtoss sim`: its runner finishes
// every template on its own, and its thrower shoots and ticks the tally on every level, not only on
// the first one after the scene was loaded.
#include <gtest/gtest.h>

#include <string>

#include "sim_run.h"
#include "throw_script.h"

using scenario::kRunToFinish;
using scenario::runSim;
using scenario::SimRun;
using scenario::throwAt;

namespace {

constexpr int kTemplates = 20;
constexpr int kFiftySeconds = 50 * 60;

std::string placeNearShotLine(const nlohmann::json& throwerDump) {
    const nlohmann::json& p = throwerDump.at("object").at("position");
    return "place Thrower " + p[0].dump() + " " + p[1].dump() + " -1180\n";
}

std::string sprite(const nlohmann::json& iconDump) {
    return iconDump.at("object").at("components").at("Image").at("sprite").get<std::string>();
}

} // namespace

TEST(Rival, TheOpponentRunnerFinishesEveryTemplateUnaided) {
    std::string script;
    for (int level = 0; level < kTemplates; ++level)
        script += "pref int Level " + std::to_string(level) +
                  "\nload gLevelScene\nframes 1\nclick Canvas/StartScreen/Start\n"
                  "until field BotControl.finishControl = true max " +
                  std::to_string(kFiftySeconds) + "\ndump object Opponent\n";
    SimRun r = runSim(script);
    ASSERT_EQ(r.status, 0) << "a runner did not finish within 50 s: " << r.describe();
    auto at = r.of("object");
    ASSERT_EQ(at.size(), static_cast<size_t>(kTemplates));
    for (int level = 0; level < kTemplates; ++level) {
        SCOPED_TRACE(level);
        // Past its finish line, not stopped in front of it.
        EXPECT_LE(at[level].at("object").at("position")[2].get<float>(), -1190.0f);
    }
}

TEST(Rival, TheOpponentsShotTicksTheTallyOnEachOfTwoLevelsInARow) {
    SimRun start = runSim("frames 1\ndump object Thrower\n");
    ASSERT_EQ(start.status, 0) << start.describe();
    const std::string nearShotLine = placeNearShotLine(start.of("object").at(0));

    // Level 1: the opponent shoots once its thrower is past the shot line; then the player wins.
    std::string script = std::string("frames 1\nclick Canvas/StartScreen/Start\n") + nearShotLine +
                         "down 540 600\nframes 30\nup\nuntil field EnemyUIController.x = 1 max 900\n"
                         "dump object Canvas/PlayScreen/Tally/EnemyIcon0\n";
    SimRun targets = runSim("frames 1\ndump tag Obstacle\n");
    ASSERT_EQ(targets.status, 0) << targets.describe();
    const float firstTarget = targets.of("tag").at(0).at("objects").at(0).at("position")[0].get<float>();
    std::string run = kRunToFinish;
    script += run.substr(run.find("place Player")) + throwAt(firstTarget) +
              "until visible Canvas/WinScreen max 400\nclick Canvas/WinScreen/Continue\n"
              "until pref LevelText = 2 max 200\nframes 1\n"
              "dump object Canvas/PlayScreen/Tally/EnemyIcon0\ndump component EnemyUIController\n"
              "dump component BotShooting\ndump component CharacterControlBOT\ndump object Thrower\n"
              // Level 2: nothing is ticked until the opponent has shot again.
              "frames 60\ndump component EnemyUIController\n" +
              nearShotLine + "down 540 600\nframes 30\nup\nuntil field EnemyUIController.x = 1 max 900\n" +
              "dump object Canvas/PlayScreen/Tally/EnemyIcon0\ndump log\n";
    SimRun r = runSim(script);
    ASSERT_EQ(r.status, 0) << r.describe();

    auto icons = r.of("object");
    ASSERT_EQ(icons.size(), 4u) << r.describe();
    EXPECT_EQ(sprite(icons[0]), "EnemyTickCircle");
    EXPECT_EQ(sprite(icons[1]), "EnemyBall") << "the second level starts unticked";
    EXPECT_EQ(sprite(icons[3]), "EnemyTickCircle");

    auto components = r.of("component");
    ASSERT_EQ(components.size(), 4u);
    EXPECT_EQ(components[0].at("component").at("x"), 0);
    const nlohmann::json& shot = components[1].at("component");
    EXPECT_FALSE(shot.at("control").get<bool>());
    EXPECT_EQ(shot.at("obstacleCount"), shot.at("obstacles").size());
    EXPECT_GE(shot.at("obstacleCount").get<int>(), 4) << "the new level's targets, and only those";
    EXPECT_FALSE(components[2].at("component").at("finishControl").get<bool>());
    EXPECT_EQ(icons[2].at("object").at("position"), start.of("object")[0].at("object").at("position"))
        << "the thrower is back at its start";
    EXPECT_EQ(components[3].at("component").at("x"), 0) << "no tick before the second shot";
    EXPECT_EQ(r.of("log")[0].at("errors"), nlohmann::json::array());
}

TEST(Rival, ALosingHitShowsTheLosePoseAndKeepsIt) {
    // A hit with 0.4 of the bar left drains past the lose line while the bump is still asked for.
    std::string script = "frames 1\nclick Canvas/StartScreen/Start\nframes 2\n"
                         "set Canvas/PlayScreen/Health:Slider.value 0.4\n"
                         "dump tag Engel\n";
    SimRun probe = runSim(script);
    ASSERT_EQ(probe.status, 0) << probe.describe();
    const std::string obstacle = probe.of("tag").at(0).at("objects").at(0).at("path").get<std::string>();
    script += "place " + obstacle + " -110 124 152\n";
    for (int i = 0; i < 90; ++i) script += "frames 1\ndump animator Player\n";
    SimRun r = runSim(script);
    ASSERT_EQ(r.status, 0) << r.describe();

    std::string poses;
    bool lost = false;
    for (const nlohmann::json& frame : r.of("animator")) {
        const std::string state = frame.at("state").get<std::string>();
        lost = lost || frame.at("parameters").at("Lose").get<bool>();
        if (poses.empty() || poses.back() != state[0]) poses += state[0];
        if (lost) {
            EXPECT_EQ(state, "Lose") << "frame " << frame.at("frame");
        }
    }
    EXPECT_TRUE(lost);
    EXPECT_EQ(poses, "BL") << "the bump, then the lose pose for good";
}
