// The rival's marker on the play panel: it rides the progress bar at the opponent's own place on the
// course, the sign at the bottom edge shows while the opponent is behind and out of the picture, both
// keep clear of the counters and the advert banner on every screen shape, and both are gone once the
// player has crossed the finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/sim_run.h"
#include "throw_script.h"

using scenario::kRunToFinish;
using scenario::throwAt;
using support::runSim;
using support::SimRun;

namespace {

constexpr float kBarWidth = 540;
// A run of 1422 units fills 0.7 of the bar.
constexpr float kBarPerUnit = 0.7f / 1422 * kBarWidth;
constexpr float kPlayerZ = -400;

std::string place(float opponentZ) {
    return "place Player -110 119.6 " + std::to_string(kPlayerZ) + "\nplace Opponent 144 122.4 " +
           std::to_string(opponentZ) + "\n";
}

const char* const kMarkerDumps = "dump object Opponent\ndump slider Canvas/PlayScreen/Progress\n"
                                 "dump object Canvas/PlayScreen/Rival/Marker\n"
                                 "dump object Canvas/PlayScreen/Rival/Behind\n";

float markerX(const nlohmann::json& markerDump) {
    return markerDump.at("object")
        .at("components")
        .at("RectTransform")
        .at("anchoredPosition")[0]
        .get<float>();
}
bool active(const nlohmann::json& objectDump) { return objectDump.at("object").at("active").get<bool>(); }

} // namespace

TEST(RivalMarker, RidesTheBarAtTheRivalsPlaceAndSignsARivalBehindThatIsOutOfThePicture) {
    struct Case {
        const char* name;
        float behind; // units the opponent is behind the player along the course
        bool sign;
    };
    const Case cases[] = {
        {"level", 0, false},
        {"ahead", -150, false},
        {"just behind, in the picture", 30, false},
        {"behind, under the camera", 120, true},
        {"far behind", 300, true},
    };
    std::string script = "frames 1\nclick Canvas/StartScreen/Start\nframes 2\n";
    for (const Case& c : cases) script += place(kPlayerZ + c.behind) + "frames 1\n" + kMarkerDumps;
    // Finished: past its own finish line, standing there.
    script += place(-1150) + "until field BotControl.finishControl = true max 300\nframes 1\n" + kMarkerDumps;
    SimRun r = runSim(script);
    ASSERT_EQ(r.status, 0) << r.describe();
    const auto opponents = r.of("object");
    const auto bars = r.of("slider");
    ASSERT_EQ(bars.size(), std::size(cases) + 1);

    // Level with the player, the marker stands at the end of the player's fill.
    const float fillEnd = (bars[0].at("value").get<float>() - 0.5f) * kBarWidth;
    for (size_t i = 0; i < bars.size(); ++i) {
        const bool finished = i == std::size(cases);
        SCOPED_TRACE(finished ? "finished" : cases[i].name);
        const nlohmann::json& opponent = opponents[3 * i];
        const nlohmann::json& marker = opponents[3 * i + 1];
        const nlohmann::json& sign = opponents[3 * i + 2];
        const float opponentZ = opponent.at("object").at("position")[2].get<float>();
        EXPECT_TRUE(active(marker));
        EXPECT_NEAR(markerX(marker), fillEnd + (kPlayerZ - opponentZ) * kBarPerUnit, 1.5f);
        EXPECT_EQ(active(sign), finished ? false : cases[i].sign);
    }
    EXPECT_GT(markerX(opponents[3 * std::size(cases) + 1]), 0.15f * kBarWidth) << "near the finish end";
}

TEST(RivalMarker, IsGoneInTheThrowAndBackAtTheStartOfTheNextLevel) {
    SimRun targets = runSim("frames 1\ndump tag Obstacle\n");
    ASSERT_EQ(targets.status, 0) << targets.describe();
    const float target = targets.of("tag").at(0).at("objects").at(0).at("position")[0].get<float>();
    // The opponent waits far behind, where the sign would show during the run.
    std::string script =
        std::string(kRunToFinish) + "place Opponent 144 122.4 -800\nframes 60\n" +
        "dump object Canvas/PlayScreen/Rival/Marker\ndump object Canvas/PlayScreen/Rival/Behind\n" +
        throwAt(target) +
        "until visible Canvas/WinScreen max 400\nclick Canvas/WinScreen/Continue\n"
        "until pref LevelText = 2 max 200\nframes 2\n"
        "dump object Canvas/PlayScreen/Rival/Marker\ndump object Canvas/PlayScreen/Rival/Behind\n";
    SimRun r = runSim(script);
    ASSERT_EQ(r.status, 0) << r.describe();
    const auto dumps = r.of("object");
    ASSERT_EQ(dumps.size(), 4u);
    EXPECT_FALSE(active(dumps[0])) << "the throw has no race to show";
    EXPECT_FALSE(active(dumps[1]));
    EXPECT_TRUE(active(dumps[2]));
    EXPECT_FLOAT_EQ(markerX(dumps[2]), -kBarWidth / 2) << "the rival is back at the start";
    EXPECT_FALSE(active(dumps[3]));
}

namespace {

struct Screen {
    int width, height;
};

class RivalMarkerFit : public ::testing::TestWithParam<Screen> {};

struct Box {
    float x0, y0, x1, y1;
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

Box boxOf(const nlohmann::json& viewDump) {
    const auto& r = viewDump.at("view")[0].at("rect");
    return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
}

TEST_P(RivalMarkerFit, KeepsClearOfTheCountersAndTheBanner) {
    const Screen s = GetParam();
    const std::string screen =
        "--scene gLevelScene --screen " + std::to_string(s.width) + "x" + std::to_string(s.height);
    const float scale = std::max(std::min(s.width / 1080.0f, s.height / 1920.0f),
                                 static_cast<float>(std::min(s.width, s.height)) / 1440.0f);
    // The labels' lines of text (the height of their font, across their whole width), and the
    // pictures and bars around the progress bar.
    const std::vector<std::pair<std::string, float>> labels = {
        {"Canvas/PlayScreen/LevelText", 56},         {"Canvas/PlayScreen/ProgressText", 40},
        {"Canvas/PlayScreen/BallsText", 48},         {"Canvas/PlayScreen/HitsText", 48},
        {"Canvas/PlayScreen/Health/HealthText", 40}, {"Canvas/TopBar/Coins", 56}};
    const std::vector<std::string> pictures = {
        "Canvas/PlayScreen/Health", "Canvas/PlayScreen/Tally/EnemyIcon0", "Canvas/TopBar/CoinIcon"};
    std::string script = "frames 1\nclick Canvas/StartScreen/Start\nframes 2\n";
    for (const auto& [path, size] : labels) script += "dump view " + path + "\n";
    for (const std::string& path : pictures) script += "dump view " + path + "\n";
    // The marker at the start, in the middle and at the finish end of the bar, with the sign shown.
    for (float z : {160.0f, -865.0f, -1250.0f})
        script += place(kPlayerZ + 200) + "place Opponent 144 122.4 " + std::to_string(z) +
                  "\nframes 1\ndump view Canvas/PlayScreen/Rival/Marker\n";
    script += place(kPlayerZ + 200) + "frames 1\ndump view Canvas/PlayScreen/Rival/Behind\n";
    SimRun r = runSim(script, screen);
    ASSERT_EQ(r.status, 0) << r.describe();
    const auto views = r.of("view");
    ASSERT_EQ(views.size(), labels.size() + pictures.size() + 4);

    std::vector<std::pair<std::string, Box>> keepClear;
    for (size_t i = 0; i < labels.size(); ++i) {
        Box b = boxOf(views[i]);
        const float middle = (b.y0 + b.y1) / 2, half = labels[i].second * scale / 2;
        keepClear.push_back({labels[i].first, {b.x0, middle - half, b.x1, middle + half}});
    }
    for (size_t i = 0; i < pictures.size(); ++i)
        keepClear.push_back({pictures[i], boxOf(views[labels.size() + i])});
    for (size_t i = labels.size() + pictures.size(); i < views.size(); ++i) {
        const Box b = boxOf(views[i]);
        const std::string what = views[i].at("view")[0].at("path").get<std::string>() + " " +
                                 views[i].at("view")[0].at("rect").dump();
        EXPECT_GE(b.x0, 0) << what;
        EXPECT_LE(b.x1, s.width) << what;
        EXPECT_GE(b.y0, 150 * scale - 0.5f) << what << ": under the banner";
        EXPECT_LE(b.y1, s.height) << what;
        for (const auto& [path, clear] : keepClear)
            EXPECT_FALSE(b.overlaps(clear)) << what << " covers " << path;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, RivalMarkerFit,
                         ::testing::Values(Screen{1080, 1920}, Screen{1080, 2400}, Screen{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

} // namespace
