// The opponent as a rival on the shipped content, driven through `runtoss sim`: its runner finishes
// every template on its own, and its thrower shoots and ticks the tally on every level, not only on
// the first one after the scene was loaded.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "support/sim_run.h"
#include "throw_script.h"

using scenario::kMiss;
using scenario::kRearm;
using scenario::kRunToFinish;
using scenario::throwAt;
using support::runSim;
using support::SimRun;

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
    script += "dump animator Player/Model\n";
    SimRun r = runSim(script);
    ASSERT_EQ(r.status, 0) << r.describe();

    std::string poses;
    bool lost = false;
    std::vector<nlohmann::json> frames = r.of("animator");
    // The figure draws the runner's own poses: the round's result layer is not in the way.
    EXPECT_EQ(frames.back().at("state"), "Runner");
    frames.pop_back();
    for (const nlohmann::json& frame : frames) {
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

TEST(Rival, TheRoundsResultShowsOnTheRunnersFigureAndStaysUntilThePlayerGoesOn) {
    SimRun targets = runSim("frames 1\ndump tag Obstacle\ndump component Shooting\n");
    ASSERT_EQ(targets.status, 0) << targets.describe();
    const float target = targets.of("tag").at(0).at("objects").at(0).at("position")[0].get<float>();
    const int balls = targets.of("component").at(0).at("component").at("shootingLimit").get<int>();
    std::string missAll;
    for (int i = 0; i < balls; ++i) missAll += std::string(kMiss) + (i + 1 < balls ? kRearm : "");

    struct Case {
        const char* name;
        std::string throws;
        const char* result;  // the figure's pose from the round's end on
        const char* panel;   // shown a little later, over the view
        const char* nextTry; // how the player goes on
    };
    const Case cases[] = {
        {"every ball thrown away", missAll, "Mourn", "loseScreen2", "click Canvas/LoseScreen2/Replay\n"},
        // Past the advert shown with the lose panel, the rewarded one gives three more balls.
        {"every ball thrown away, then three more", missAll, "Mourn", "loseScreen2",
         "frames 300\nclick Canvas/LoseScreen2/AdBalls\n"},
        {"the target struck", throwAt(target), "Cheer", "winScreen", "click Canvas/WinScreen/Continue\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string script = std::string(kRunToFinish) + "dump animator Player/Model\n" + c.throws;
        // Past the lose's two waits (or the win's one) and on under the panel.
        for (int i = 0; i < 320; ++i) script += "frames 1\ndump animator Player/Model\n";
        script += std::string("dump panels\n") + c.nextTry + "until visible Canvas/PlayScreen max 900\n" +
                  "frames 2\ndump animator Player/Model\n";
        SimRun r = runSim(script);
        ASSERT_EQ(r.status, 0) << r.describe();
        EXPECT_TRUE(r.of("panels").at(0).at("panels").at(c.panel).get<bool>());

        auto frames = r.of("animator");
        std::string poses;
        for (size_t i = 0; i + 1 < frames.size(); ++i) {
            const std::string state = frames[i].at("state").get<std::string>();
            if (poses.empty() || poses.back() != state[0]) poses += state[0];
        }
        EXPECT_EQ(poses, std::string("R") + c.result[0]) << "the runner's poses, then the result for good";
        EXPECT_EQ(frames[frames.size() - 2].at("state"), c.result);
        EXPECT_EQ(frames.back().at("state"), "Runner") << "going on draws the runner's poses again";
        for (const auto& [name, value] : frames.back().at("parameters").items())
            EXPECT_FALSE(value.get<bool>()) << name;
    }
}

namespace {

struct Vec {
    double x, y, z;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec vec(const nlohmann::json& v) { return {v[0].get<double>(), v[1].get<double>(), v[2].get<double>()}; }

// Where a world point falls through a camera of the reference 1080 x 1920 screen: x and y from -1 to 1
// across the picture when it is in view. The camera's Euler angles turn y, then x.
std::pair<double, double> throughCamera(const nlohmann::json& cameraDump, Vec point) {
    const nlohmann::json& o = cameraDump.at("object");
    const double pi = std::acos(-1.0);
    const double pitch = o.at("euler")[0].get<double>() * pi / 180,
                 yaw = o.at("euler")[1].get<double>() * pi / 180;
    const Vec forward{std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
    const Vec right{std::cos(yaw), 0, -std::sin(yaw)};
    const Vec up{forward.y * right.z - forward.z * right.y, forward.z * right.x - forward.x * right.z,
                 forward.x * right.y - forward.y * right.x};
    const Vec d = point - vec(o.at("position"));
    const double depth = dot(d, forward);
    if (depth <= 0) return {9, 9};
    const double halfHeight =
        std::tan(o.at("components").at("Camera").at("fieldOfView").get<double>() * pi / 360);
    return {dot(d, right) / depth / (halfHeight * 1080 / 1920), dot(d, up) / depth / halfHeight};
}

} // namespace

TEST(Rival, TheRunCameraSeesTheOpponentBesideThePlayerAndAheadOfIt) {
    // Along the course (z of the player) and from a little behind the player to 150 ahead of it; further
    // behind, the body is under a camera that looks down from 185 behind the player.
    const float courseAt[] = {152, -400, -1000};
    const float ahead[] = {-30, 0, 50, 100, 150};
    std::string script = "frames 1\n";
    for (float z : courseAt)
        for (float a : ahead)
            script += "place Player -110 119.6 " + std::to_string(z) + "\nplace Opponent 144 122.4 " +
                      std::to_string(z - a) + "\ndump object Player/Camera\ndump object Opponent\n";
    SimRun r = runSim(script);
    ASSERT_EQ(r.status, 0) << r.describe();
    auto dumps = r.of("object");
    ASSERT_EQ(dumps.size(), 2 * std::size(courseAt) * std::size(ahead));
    for (size_t i = 0; i < dumps.size(); i += 2) {
        const nlohmann::json& opponent = dumps[i + 1].at("object");
        SCOPED_TRACE(opponent.at("position").dump());
        // The body is drawn where its capsule is: head, middle and feet should all be in the picture.
        const Vec at = vec(opponent.at("position"));
        const Vec centre = vec(opponent.at("components").at("CapsuleCollider").at("center"));
        for (double rise : {-18.0, 0.0, 16.0}) {
            // The opponent faces -z: its own x is the world's -x.
            auto [x, y] = throughCamera(dumps[i], {at.x - centre.x, at.y + centre.y + rise, at.z - centre.z});
            EXPECT_LE(std::abs(x), 0.95) << "rise " << rise;
            EXPECT_LE(std::abs(y), 0.95) << "rise " << rise;
        }
    }
}

TEST(Rival, TheThrowingViewSeesTheOpponentsShotAndItsTargets) {
    std::string script = std::string(kRunToFinish) +
                         "frames 150\ndump object Player/Camera\ndump tag BotObstacle\ndump object BotBall\n";
    SimRun r = runSim(script);
    ASSERT_EQ(r.status, 0) << r.describe();
    const nlohmann::json camera = r.of("object").at(0);
    const nlohmann::json targets = r.of("tag").at(0).at("objects");
    ASSERT_GE(targets.size(), 4u);
    for (const nlohmann::json& target : targets) {
        SCOPED_TRACE(target.at("path").get<std::string>());
        auto [x, y] = throughCamera(camera, vec(target.at("position")));
        EXPECT_LE(std::abs(x), 0.95);
        EXPECT_LE(std::abs(y), 0.95);
    }
    // The shot flies along -z from where its ball waits to the fourth target: the second half of its
    // way, and the strike, are in view.
    const Vec from = vec(r.of("object").at(1).at("object").at("position"));
    const Vec to = vec(targets[3].at("position"));
    EXPECT_NEAR(from.x, to.x, 1e-3);
    EXPECT_NEAR(from.y, to.y, 1e-3);
    for (double share : {0.5, 0.75, 1.0}) {
        auto [x, y] = throughCamera(camera, {from.x, from.y, from.z + (to.z - from.z) * share});
        EXPECT_LE(std::abs(x), 0.95) << share;
        EXPECT_LE(std::abs(y), 0.95) << share;
    }
}

TEST(Rival, OnlookersKeepToTheirPlacesApartFromEachOther) {
    const std::string crowd = "dump tag Win\ndump tag Lose\ndump tag Sit\ndump tag Stand\n";
    SimRun r = runSim("frames 1\n" + crowd + "click Canvas/StartScreen/Start\nframes 1500\n" + crowd +
                      "frames 600\n" + crowd);
    ASSERT_EQ(r.status, 0) << r.describe();
    auto tags = r.of("tag");
    ASSERT_EQ(tags.size(), 12u);
    auto places = [&](size_t first) {
        std::vector<std::pair<std::string, Vec>> out;
        for (size_t t = first; t < first + 4; ++t)
            for (const nlohmann::json& o : tags[t].at("objects"))
                out.emplace_back(o.at("path").get<std::string>(), vec(o.at("position")));
        return out;
    };
    const auto start = places(0), later = places(4), last = places(8);
    ASSERT_GE(start.size(), 4u);
    ASSERT_EQ(later.size(), start.size());
    for (size_t i = 0; i < start.size(); ++i) {
        SCOPED_TRACE(start[i].first);
        const Vec moved = later[i].second - start[i].second;
        EXPECT_LE(std::sqrt(dot(moved, moved)), 40) << "a few steps at most";
        const Vec since = last[i].second - later[i].second;
        EXPECT_EQ(dot(since, since), 0) << "and then it stays";
        for (size_t j = i + 1; j < later.size(); ++j) {
            const Vec apart = later[j].second - later[i].second;
            EXPECT_GE(std::sqrt(dot(apart, apart)), 12) << later[j].first;
        }
    }
}

TEST(Rival, FromTheSixthLevelOnTheCourseTurnsSwingsAndFollowsAPath) {
    std::string script;
    for (int level = 5; level < kTemplates; ++level) {
        script += "pref int Level " + std::to_string(level) + "\nload gLevelScene\nframes 1\n";
        for (int look = 0; look < 2; ++look)
            script += "dump object Level/Spinner/Bar\ndump object Level/Swing\ndump object Level/Swing/Arm\n"
                      "dump object Level/PathBlock\nframes 30\n";
    }
    SimRun r = runSim(script);
    ASSERT_EQ(r.status, 0) << r.describe();
    auto objects = r.of("object");
    ASSERT_EQ(objects.size(), static_cast<size_t>((kTemplates - 5) * 8));
    for (size_t i = 0; i < objects.size(); i += 8) {
        SCOPED_TRACE("level " + std::to_string(6 + i / 8));
        const nlohmann::json& bar = objects[i].at("object");
        const nlohmann::json& swing = objects[i + 1].at("object");
        const nlohmann::json& path = objects[i + 3].at("object");
        EXPECT_EQ(bar.at("tag"), "Engel");
        EXPECT_EQ(objects[i + 2].at("object").at("tag"), "Engel");
        EXPECT_EQ(path.at("tag"), "Engel");
        EXPECT_EQ(swing.at("components").at("Animations").at("type"), "rotatereversey");
        EXPECT_TRUE(path.at("components").contains("FollowThePath"));
        // All three move on their own.
        EXPECT_NE(bar.at("euler"), objects[i + 4].at("object").at("euler"));
        EXPECT_NE(swing.at("euler"), objects[i + 5].at("object").at("euler"));
        EXPECT_NE(path.at("position"), objects[i + 7].at("object").at("position"));
    }
}

TEST(Rival, AKnockBackAcrossAWaterExitSwimsAgainWithoutStackingSpeedOrHeight) {
    // The third template has one stretch of water; the runner swims it, and just past its exit a hit
    // throws it back over the exit's marker into the water.
    std::string script = "pref int Level 2\nload gLevelScene\nframes 1\nclick Canvas/StartScreen/Start\n"
                         "place Player -110 119.6 -280\ndown 540 600\n"
                         "until field CharacterControl.speedrun = 6 max 300\n"
                         "until field CharacterControl.speedrun = 9 max 300\nframes 2\nup\n"
                         "dump object Player\n";
    SimRun probe = runSim(script);
    ASSERT_EQ(probe.status, 0) << probe.describe();
    const Vec exit = vec(probe.of("object").at(0).at("object").at("position"));
    script += "place Level/Engel0 -110 124 " + std::to_string(exit.z - 8) +
              "\nframes 3\nplace Level/Engel0 500 124 0\nframes 120\n"
              "dump component CharacterControl\ndump object Player\n"
              "down 540 600\nuntil field CharacterControl.speedrun = 9 max 300\nframes 60\n"
              "dump component CharacterControl\ndump object Player\n";
    SimRun r = runSim(script);
    ASSERT_EQ(r.status, 0) << r.describe();
    auto runner = r.of("component");
    auto at = r.of("object");
    ASSERT_EQ(runner.size(), 2u);
    EXPECT_GT(vec(at[1].at("object").at("position")).z, exit.z + 10) << "knocked back over the exit";
    EXPECT_EQ(runner[0].at("component").at("speedrun"), 6) << "swimming again";
    // Out once more: the height and speed it had on the bank before.
    EXPECT_EQ(runner[1].at("component").at("speedrun"), 9);
    EXPECT_NEAR(vec(at[2].at("object").at("position")).y, 119.6, 0.5);
}
