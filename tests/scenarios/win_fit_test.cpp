// The win panel's buttons stay on the screen and clear of the advert banner at its foot, on a phone,
// a tall phone, a landscape window and a short landscape frame (where the canvas is only 1440 tall).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/sim_run.h"

namespace {

struct Screen {
    int width, height;
};

class WinFit : public ::testing::TestWithParam<Screen> {};

TEST_P(WinFit, EveryButtonIsOnScreenAboveTheBanner) {
    const Screen s = GetParam();
    const std::string screen =
        "--scene gLevelScene --screen " + std::to_string(s.width) + "x" + std::to_string(s.height);
    const char* buttons[] = {"Claim", "AdDouble", "Continue"};
    std::string script =
        "frames 1\nclick Canvas/StartScreen/Start\nframes 2\ncall UIManager.WinGameUI\nframes 2\n";
    for (const char* b : buttons) script += std::string("dump view Canvas/WinScreen/") + b + "\n";
    support::SimRun r = support::runSim(script, screen);
    ASSERT_EQ(r.status, 0) << r.describe();
    const auto views = r.of("view");
    ASSERT_EQ(views.size(), 3u);
    // The banner is 150 canvas pixels tall; the canvas keeps 1080 x 1920 whole, or spans 1440 of the
    // short side of a landscape screen.
    const float scale = std::max(std::min(s.width / 1080.0f, s.height / 1920.0f),
                                 static_cast<float>(std::min(s.width, s.height)) / 1440.0f);
    for (const auto& view : views) {
        const auto& v = view.at("view")[0];
        const auto& rect = v.at("rect");
        const std::string where = v.at("path").get<std::string>() + " " + rect.dump();
        EXPECT_GE(rect[0].get<float>(), 0) << where;
        EXPECT_LE(rect[2].get<float>(), s.width) << where;
        EXPECT_GE(rect[1].get<float>(), 150 * scale - 0.5f) << where << ": under the banner";
        EXPECT_LE(rect[3].get<float>(), s.height) << where;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, WinFit,
                         ::testing::Values(Screen{1080, 1920}, Screen{1080, 2400}, Screen{1920, 1080},
                                           Screen{907, 510}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

} // namespace
