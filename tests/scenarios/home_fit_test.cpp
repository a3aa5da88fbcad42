// The home scene's panels (home, ball shop, skins) fit the screen from a tall phone to a short
// landscape window, and at 907 x 510 every button is at least 44 px each way and every label's type
// at least 12 px: big enough to touch and to read.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/sim_run.h"

namespace {

using support::runSim;

struct ScreenCase {
    int width, height;
    bool sized; // the small landscape window the least sizes are asked of
};

class HomeFit : public ::testing::TestWithParam<ScreenCase> {};

struct PanelCase {
    const char* name;
    const char* open; // the script that shows it from the first frame
    std::vector<std::string> labels;
};

// Paths of the price labels of a panel's items, numbered from 0: for "Shop" and 3 the last is
// Canvas/Shop/Item2/Price. The caller fixes the count, so an item added to the scene needs it
// raised to be measured.
std::vector<std::string> prices(const char* panel, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.push_back(std::string("Canvas/") + panel + "/Item" + std::to_string(i) + "/Price");
    return out;
}

std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Lists the buttons once, then opens each panel in a simulation of its own and measures it there.
// Rectangles are compared in screen pixels, type sizes after scaling.
TEST_P(HomeFit, EveryButtonAndLabelIsOnScreenAndBigEnough) {
    const ScreenCase c = GetParam();
    const std::string screen =
        "--scene UIFullScene --screen " + std::to_string(c.width) + "x" + std::to_string(c.height);
    support::SimRun listing = runSim("frames 1\ndump buttons\n", screen);
    ASSERT_EQ(listing.status, 0) << listing.describe();
    const auto buttonDumps = listing.of("buttons");
    ASSERT_EQ(buttonDumps.size(), 1u);

    // The canvas scale as worked out here: fit a 1080 x 1920 layout, but not below the short side
    // over 1440. At 907 x 510 that is max(0.266, 0.354) = 0.354, at 1920 x 1080 max(0.5625, 0.75)
    // = 0.75.
    const float scale = std::max(std::min(c.width / 1080.0f, c.height / 1920.0f),
                                 static_cast<float>(std::min(c.width, c.height)) / 1440.0f);
    // Owned skins show a USE button where BUY stood: shown here, they are measured too.
    std::string useAll;
    for (int i = 0; i < 6; ++i) useAll += "active Canvas/Skins/Item" + std::to_string(i) + "/Use true\n";
    const PanelCase panels[] = {
        {"Home", "frames 1\n", {"Canvas/Home/Title", "Canvas/TopBar/Coins"}},
        {"Shop", "frames 1\nclick Canvas/Home/ShopButton\nactive Canvas/Shop/Bought true\n",
         with({"Canvas/Shop/Title", "Canvas/Shop/Bought/Text"}, prices("Shop", 3))},
        {"Skins", "frames 1\nclick Canvas/Home/SkinsButton\n",
         with({"Canvas/Skins/Title"}, prices("Skins", 6))},
    };
    for (const PanelCase& p : panels) {
        SCOPED_TRACE(std::string(p.name) + " at " + screen);
        std::vector<std::string> buttons, labels = p.labels;
        for (const auto& b : buttonDumps[0].at("buttons")) {
            const std::string path = b.at("path");
            // rfind from position 0 matches only at the start, so this keeps the buttons of this
            // panel. The listing was taken with the home panel open, so it has to include the
            // buttons of closed panels as well.
            if (path.rfind(std::string("Canvas/") + p.name + "/", 0) != 0) continue;
            buttons.push_back(path);
            labels.push_back(path + "/Label");
        }
        ASSERT_FALSE(buttons.empty());
        std::string script =
            std::string(p.open) + (std::string(p.name) == "Skins" ? useAll : "") + "frames 2\n";
        // Buttons are dumped before labels, so the first buttons.size() views belong to buttons
        // and object i belongs to label i; the size checks below keep these indexes from slipping.
        for (const auto& path : buttons) script += "dump view " + path + "\n";
        for (const auto& path : labels) script += "dump view " + path + "\ndump object " + path + "\n";
        support::SimRun r = runSim(script, screen);
        ASSERT_EQ(r.status, 0) << r.describe();
        const auto views = r.of("view");
        const auto objects = r.of("object");
        ASSERT_EQ(views.size(), buttons.size() + labels.size());
        ASSERT_EQ(objects.size(), labels.size());
        for (size_t i = 0; i < views.size(); ++i) {
            const auto& v = views[i].at("view")[0];
            const auto& rect = v.at("rect");
            const float x0 = rect[0], y0 = rect[1], x1 = rect[2], y1 = rect[3];
            const std::string where = v.at("path").get<std::string>() + " " + rect.dump();
            EXPECT_GE(x0, 0) << where;
            EXPECT_GE(y0, 0) << where;
            EXPECT_LE(x1, c.width) << where;
            EXPECT_LE(y1, c.height) << where;
            if (c.sized && i < buttons.size()) {
                EXPECT_GE(x1 - x0, 44) << where;
                EXPECT_GE(y1 - y0, 44) << where;
            }
        }
        for (size_t i = 0; i < objects.size(); ++i) {
            const float fontSize = objects[i].at("object").at("components").at("Text").at("fontSize");
            if (c.sized) {
                // fontSize is in canvas units: at a scale of 0.354 a size of 34 gives 12.04 px and
                // passes, 33 gives 11.69 and fails.
                EXPECT_GE(fontSize * scale, 12) << labels[i];
            }
        }
    }
}

// Only the first screen asks for the least sizes; the other three check just that nothing leaves
// the screen.
INSTANTIATE_TEST_SUITE_P(Screens, HomeFit,
                         ::testing::Values(ScreenCase{907, 510, true}, ScreenCase{1080, 1920, false},
                                           ScreenCase{1080, 2400, false}, ScreenCase{1920, 1080, false}));

} // namespace
