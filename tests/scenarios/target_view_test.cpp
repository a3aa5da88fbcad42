// Every target of every level template stands wholly in the play area of the settled throwing view,
// clear of the counters at the top and the advert banner at the bottom, and tall enough to aim at, on
// a phone, a tall phone, a tablet and a landscape window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/sim_run.h"

namespace {

using support::runSim;

struct ScreenCase {
    int width, height;
};

class TargetsInView : public ::testing::TestWithParam<ScreenCase> {};

// Templates are numbered from 0, so the loop below runs 0 to 23.
constexpr int kTemplates = 24;
// The advert banner's strip along the bottom edge, in interface pixels.
constexpr float kBannerHeight = 150;
// Paths below Canvas/PlayScreen. Their number also sets how many views the test expects, so a
// counter can be added here alone.
const char* const kCounters[] = {"LevelText", "Progress", "ProgressText",    "BallsText",
                                 "HitsText",  "Health",   "Tally/EnemyIcon0"};

TEST_P(TargetsInView, EveryTargetStandsInThePlayArea) {
    const ScreenCase c = GetParam();
    // Screen pixels for each interface pixel: the tighter fit to 1080x1920, but no less than the
    // short side over 1440. At 1920x1080 the fit gives 0.5625 and the floor 0.75, so the banner's
    // 150 becomes 112.5; at 1080x2400 the scale is 1.
    const float scale = std::max(std::min(c.width / 1080.0f, c.height / 1920.0f),
                                 static_cast<float>(std::min(c.width, c.height)) / 1440.0f);
    const float shortSide = static_cast<float>(std::min(c.width, c.height));
    for (int level = 0; level < kTemplates; ++level) {
        // The preferences come before the first frame so that the scene starts on the wanted
        // template. The throw is then played until control is finished, and 60 more frames let the
        // view settle before anything is measured.
        std::string script = "pref int Level " + std::to_string(level) + "\npref int LevelText " +
                             std::to_string(level + 1) +
                             "\nframes 1\nclick Canvas/StartScreen/Start\nplace Player -110 119.6 -1185\n"
                             "down 540 600\nframes 12\nup\n"
                             "until field CharacterControl.finishControl = true max 120\nframes 60\n";
        // The three target tags must be dumped before the counters, as the loops below take views
        // 0 to 2 for targets and the rest for counters.
        for (const char* tag : {"Obstacle", "MobileObstacle", "HangingObstacle"})
            script += std::string("dump view tag ") + tag + "\n";
        for (const char* counter : kCounters)
            script += std::string("dump view Canvas/PlayScreen/") + counter + "\n";
        support::SimRun r = runSim(script, "--scene gLevelScene --screen " + std::to_string(c.width) + "x" +
                                               std::to_string(c.height));
        ASSERT_EQ(r.status, 0) << r.describe();
        auto views = r.of("view");
        ASSERT_EQ(views.size(), 3u + std::size(kCounters));
        float top = static_cast<float>(c.height);
        // Heights grow upward from the bottom edge, so rect[1] is a counter's lower edge and the
        // lowest of these becomes the ceiling for targets.
        for (size_t i = 3; i < views.size(); ++i)
            top = std::min(top, views[i].at("view")[0].at("rect")[1].get<float>());
        const float bottom = kBannerHeight * scale;
        // Counted because a template that dumped no targets would otherwise pass without a single
        // check.
        int targets = 0;
        for (size_t i = 0; i < 3; ++i)
            for (const auto& t : views[i].at("view")) {
                ++targets;
                const std::string where = std::to_string(c.width) + "x" + std::to_string(c.height) +
                                          " template " + std::to_string(level) + " " +
                                          t.at("path").get<std::string>() + " " + t.at("rect").dump();
                // Checked first and fatally, since the rectangle limits below only mean something
                // for a target in front of the view.
                ASSERT_TRUE(t.at("inFront").get<bool>()) << where;
                const auto& rect = t.at("rect");
                float x0 = rect[0], y0 = rect[1], x1 = rect[2], y1 = rect[3];
                EXPECT_GE(x0, 0) << where;
                EXPECT_LE(x1, c.width) << where;
                EXPECT_GE(y0, bottom) << where;
                EXPECT_LE(y1, top) << where;
                EXPECT_EQ(t.at("covered").get<double>(), 0) << where;
                // The least height follows the short side: 21.6 pixels on a 1080 wide phone, about
                // 30.7 on the 1536 wide tablet.
                EXPECT_GE(y1 - y0, 0.02f * shortSide) << where;
            }
        EXPECT_GT(targets, 0) << "template " << level;
    }
}

// The shapes pull the limits in different ways: the 1920x1080 window is the only one here where
// the 1440 floor raises the scale.
INSTANTIATE_TEST_SUITE_P(Screens, TargetsInView,
                         ::testing::Values(ScreenCase{1080, 1920}, ScreenCase{1080, 2400},
                                           ScreenCase{1536, 2048}, ScreenCase{1920, 1080}));

} // namespace
