// The way into the level scene and what a damaged content folder does, through `runtoss sim`; and the
// opponent tally the level scene's events drive.
#include <gtest/gtest.h>

#include <string>

#include "support/sim_run.h"

using support::ContentCopy;
using support::panelBits;
using support::runSim;
using support::SimRun;

class LoadingRate : public ::testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(Rates, LoadingRate, ::testing::Values(30, 60, 144));

TEST_P(LoadingRate, TheLoadingSceneLeadsIntoTheLevelWithinTwoSeconds) {
    // No --scene: the game starts in the loading scene, whose bar starts empty and calls the level at
    // a fixed pace, about 1.5 s in.
    const int fps = GetParam();
    // The bar is dumped after a single frame, since its starting value can only be seen before
    // loading gets under way. Two seconds are 60 frames at 30 fps but 288 at 144, so the cap of
    // 900 is only there to end a stuck run, and the time itself is checked through `t` below.
    SimRun r = runSim("frames 1\ndump component Slider\nuntil pref LevelText = 1 max 900\n"
                      "until visible Canvas/StartScreen max 1\ndump panels\ndump tag Level\ndump log\n",
                      "--fps " + std::to_string(fps));
    ASSERT_EQ(r.status, 0) << r.describe();
    nlohmann::json bar = r.of("component")[0].at("component");
    // Compared with the slider's own minimum instead of 0, so the check holds whatever range the
    // bar is given.
    EXPECT_EQ(bar.at("value"), bar.at("minValue"));
    nlohmann::json panels = r.of("panels")[0];
    // The same window applies to all three rates, which is what catches a pace counted in frames:
    // 45 frames last 1.5 s at 30 fps but only about 0.3 s at 144.
    EXPECT_GE(panels.at("t").get<double>(), 1.4);
    EXPECT_LE(panels.at("t").get<double>(), 2.0);
    EXPECT_EQ(panelBits(panels), "01000000");
    EXPECT_EQ(r.of("tag")[0].at("objects").size(), 1u);
    EXPECT_EQ(r.of("log")[0].at("errors"), nlohmann::json::array());
}

struct Damage {
    // Serves as both the test's name suffix and the name given to the content copy, so keep it
    // unique and made of letters, digits and underscores, as googletest requires.
    const char* name;
    const char* file;                        // within the content folder
    std::string (*damage)(std::string text); // what is done to it
    const char* message;                     // in the error output
};

class DamagedContent : public ::testing::TestWithParam<Damage> {};

// The 10 in the second case is the length of "Shooting" with its two quotes. If the shipped level
// no longer held that text, `find` would return npos and `replace` would throw, so the case cannot
// quietly run on undamaged content. Its message also pins the place of the first match, objects[7]
// and components[5], so reordering the shipped level means updating it.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedContent,
    ::testing::Values(
        Damage{"cut_short", "scenes/level.json", [](std::string t) { return t.substr(0, t.size() / 2); },
               "content: scenes/level.json is not valid JSON"},
        Damage{"unknown_class", "scenes/level.json",
               [](std::string t) { return t.replace(t.find("\"Shooting\""), 10, "\"Shootin\""); },
               "scenes/level.json: objects[7] (Ball).components[5]: unknown class \"Shootin\""},
        Damage{"bad_template", "levels/level01.json", [](std::string t) { return t.substr(0, 40); },
               "levels/level01.json: not valid JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(DamagedContent, GivesAClearErrorInsteadOfAHalfBuiltLevel) {
    const Damage& d = GetParam();
    ContentCopy content(d.name);
    // Reads, damages and writes back inside the copy, so the shipped content stays whole for the
    // other tests.
    content.write(d.file, d.damage(content.read(d.file)));
    SimRun r = runSim("frames 1\ndump panels\n", "--scene gLevelScene --content " + content.dir());
    EXPECT_EQ(r.status, 2) << r.describe();
    EXPECT_NE(r.err.find(d.message), std::string::npos) << r.err;
    // No dump at all means the run stopped before the script's first one, so no panel of a partly
    // built level was ever reported.
    EXPECT_TRUE(r.dumps.empty()) << r.describe();

    // Started from the loading scene, the same content loads, then stays there when the level fails.
    SimRun fromLoading = runSim("frames 700\ndump object Canvas/Progress\n", "--content " + content.dir());
    // Unlike the direct start above, a failed load here does not end the run: the script goes on
    // to its last line and still finds the loading scene's progress object.
    EXPECT_EQ(fromLoading.status, 0) << fromLoading.describe();
    EXPECT_NE(fromLoading.err.find(d.message), std::string::npos) << fromLoading.err;
    EXPECT_EQ(fromLoading.of("object").size(), 1u) << fromLoading.describe();
}

TEST(Scenes, TheOpponentTallyShowsOneIconAndTicksItWhenTheOpponentsBallStrikes) {
    // The 120 frames after the value first reads 1 leave time for the same strike to be counted
    // twice, which the second dump would show.
    SimRun r = runSim(
        "frames 1\nclick Canvas/StartScreen/Start\nframes 1\ndump component EnemyUIController\n"
        "place Thrower 400 119.6 -1197\nuntil field EnemyUIController.x = 1 max 600\nframes 120\n"
        "dump component EnemyUIController\ndump object Canvas/PlayScreen/Tally/EnemyIcon0\ndump log\n");
    ASSERT_EQ(r.status, 0) << r.describe();
    auto tally = r.of("component");
    ASSERT_EQ(tally.size(), 2u);
    EXPECT_EQ(tally[0].at("component").at("x"), 0);
    EXPECT_EQ(tally[1].at("component").at("x"), 1) << "one strike, one tick";
    nlohmann::json icon = r.of("object")[0].at("object");
    EXPECT_TRUE(icon.at("active").get<bool>());
    EXPECT_EQ(icon.at("components").at("Image").at("sprite"), "EnemyTickCircle");
    EXPECT_EQ(r.of("log")[0].at("errors"), nlohmann::json::array());
}

TEST(Scenes, ThePlayPanelShowsOnlyTheOneOpponentsIcon) {
    SimRun r = runSim(
        "frames 1\nclick Canvas/StartScreen/Start\n"
        "dump object Canvas/PlayScreen/Tally/EnemyIcon0\ndump object Canvas/PlayScreen/Tally/EnemyIcon1\n"
        "dump object Canvas/PlayScreen/Tally/EnemyIcon4\n");
    ASSERT_EQ(r.status, 0) << r.describe();
    auto icons = r.of("object");
    // Stops here on a wrong count, because the lines below index the dumps in script order: icons
    // 0, 1 and 4.
    ASSERT_EQ(icons.size(), 3u);
    EXPECT_TRUE(icons[0].at("object").at("active").get<bool>());
    EXPECT_FALSE(icons[1].at("object").at("active").get<bool>());
    EXPECT_FALSE(icons[2].at("object").at("active").get<bool>());
}
