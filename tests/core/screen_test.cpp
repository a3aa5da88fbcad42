// The interface canvas over screens of every shape: the 1080 x 1920 layout fits whole, the canvas
// spreads to the screen's shape, and the safe area keeps clear of the device's insets.
#include <gtest/gtest.h>

#include "platform/core/screen.h"

namespace {

using rt::Rect;
using rt::Screen;

struct CanvasCase {
    const char* name;
    Screen screen;
    float scale;
    Rect canvas, safe;
};

TEST(Screen, TheCanvasFitsTheReferenceLayoutAndTheSafeAreaKeepsClearOfInsets) {
    const CanvasCase cases[] = {
        {"reference", {1080, 1920}, 1, {0, 0, 1080, 1920}, {0, 0, 1080, 1920}},
        {"tall phone", {1080, 2400}, 1, {0, 0, 1080, 2400}, {0, 0, 1080, 2400}},
        // Landscape: the short side holds 1440 canvas pixels, not the whole 1920 of the layout.
        {"landscape", {1920, 1080}, 0.75f, {0, 0, 2560, 1440}, {0, 0, 2560, 1440}},
        {"portal frame", {907, 510}, 0.354167f, {0, 0, 2560.94f, 1440}, {0, 0, 2560.94f, 1440}},
        {"tablet", {1536, 2048}, 1.06667f, {0, 0, 1440, 1920}, {0, 0, 1440, 1920}},
        // A notch at the top and a home bar at the bottom, in screen pixels (3 per canvas pixel).
        {"notched",
         {1170, 2532, {0, 102, 0, 141}},
         1.08333f,
         {0, 0, 1080, 2337.23f},
         {0, 94.15f, 1080, 2112.92f}},
        // Insets that would fold the layout up are not believed.
        {"absurd insets", {1080, 1920, {600, 0, 600, 0}}, 1, {0, 0, 1080, 1920}, {0, 0, 1080, 1920}},
        {"no area", {0, 0}, 1, {0, 0, 1080, 1920}, {0, 0, 1080, 1920}},
    };
    for (const CanvasCase& c : cases) {
        EXPECT_NEAR(c.screen.scale(), c.scale, 1e-4f) << c.name;
        const Rect canvas = c.screen.canvas(), safe = c.screen.safeArea();
        const float want[8] = {c.canvas.x, c.canvas.y, c.canvas.width, c.canvas.height,
                               c.safe.x,   c.safe.y,   c.safe.width,   c.safe.height};
        const float have[8] = {canvas.x, canvas.y, canvas.width, canvas.height,
                               safe.x,   safe.y,   safe.width,   safe.height};
        for (int i = 0; i < 8; ++i) EXPECT_NEAR(have[i], want[i], 0.05f) << c.name << " value " << i;
    }
}

TEST(Screen, SizesAreReadOnlyAsWholeWidthByHeight) {
    const struct {
        const char* text;
        bool ok;
        int width, height;
    } cases[] = {
        {"1080x1920", true, 1080, 1920}, {"390X844", true, 390, 844}, {"16384x1", true, 16384, 1},
        {"0x100", false, 0, 0},          {"100x", false, 0, 0},       {"x100", false, 0, 0},
        {"16385x10", false, 0, 0},       {"10x10x10", false, 0, 0},   {"-5x10", false, 0, 0},
        {"1e3x10", false, 0, 0},         {"", false, 0, 0},           {"99999999999x1", false, 0, 0},
    };
    for (const auto& c : cases) {
        Screen s;
        EXPECT_EQ(rt::parseScreenSize(c.text, s), c.ok) << c.text;
        // A size that is refused leaves the screen as it was.
        const Screen want = c.ok ? Screen{c.width, c.height} : Screen{};
        EXPECT_EQ(s, want) << c.text;
    }
}

} // namespace
