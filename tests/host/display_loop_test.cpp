// The desktop window's loop on a fake clock: whatever the swap interval and the monitor's rate, the
// game runs 60 steps a second; minimised, it runs none and pauses.
#include <gtest/gtest.h>

#include <vector>

#include "host/display_loop.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {

// A window on a fake clock: presenting a frame takes `frameSeconds(frame)` of the clock, as a swap
// that waits for the monitor (interval 1) or one that returns at once after the drawing (interval 0).
struct FakeWindow {
    double clock = 100;
    long long shown = 0;
    std::function<double(long long)> frameSeconds;
    std::function<bool(double)> minimisedAt = [](double) { return false; };
    double closeAt = 110;
    int waits = 0;

    rt::host::DisplayWindow window() {
        rt::host::DisplayWindow w;
        w.now = [this] { return clock; };
        w.open = [this] { return clock < closeAt; };
        w.minimised = [this] { return minimisedAt(clock); };
        w.pollEvents = [] {};
        w.waitEvents = [this] {
            ++waits;
            clock += 0.5;
        };
        w.present = [this](long long frame) {
            shown = frame;
            clock += frameSeconds(frame);
        };
        return w;
    }
};

struct SwapCase {
    const char* name;
    std::function<double(long long)> frameSeconds;
};

class DisplayLoopTest : public ::testing::TestWithParam<SwapCase> {
protected:
    void SetUp() override { rt::setLogEcho(false); }
    void TearDown() override { rt::setLogEcho(true); }
};

TEST_P(DisplayLoopTest, TenSecondsAreSixHundredSteps) {
    rt::Engine engine;
    FakeWindow fake;
    fake.frameSeconds = GetParam().frameSeconds;
    rt::host::runDisplayLoop(engine, fake.window());
    EXPECT_NEAR(static_cast<double>(engine.time().frameCount), 600, 2);
    EXPECT_NEAR(engine.time().time, 10, 0.05);
}

INSTANTIATE_TEST_SUITE_P(
    Swaps, DisplayLoopTest,
    ::testing::Values(
        SwapCase{"interval1at60Hz", [](long long) { return 1.0 / 60; }},
        SwapCase{"interval1at144Hz", [](long long) { return 1.0 / 144; }},
        SwapCase{"interval1at75Hz", [](long long) { return 1.0 / 75; }},
        // No wait for the monitor: frames as fast and as uneven as the drawing.
        SwapCase{"interval0", [](long long frame) { return (frame % 3 == 0 ? 2.3 : 0.7) / 1000; }},
        SwapCase{"interval0slow", [](long long frame) { return (frame % 5 == 0 ? 40.0 : 9.0) / 1000; }}),
    [](const auto& info) { return std::string(info.param.name); });

class Listener : public rt::Component {
public:
    std::vector<bool> told;
    void OnApplicationPause(bool paused) { told.push_back(paused); }
};

} // namespace

RT_CLASS(Listener) { cls.op("OnApplicationPause", &Listener::OnApplicationPause); }

TEST(DisplayLoop, MinimisedTheGameStandsStillAndResumesWhereItWas) {
    rt::Engine engine;
    auto& listener = engine.world().createObject("L").addComponent<Listener>();
    FakeWindow fake;
    fake.frameSeconds = [](long long) { return 1.0 / 60; };
    // Minimised from the 3rd to the 8th second of the ten.
    fake.minimisedAt = [](double clock) { return clock >= 103 && clock < 108; };
    rt::host::runDisplayLoop(engine, fake.window());
    EXPECT_NEAR(static_cast<double>(engine.time().frameCount), 300, 2);
    EXPECT_GT(fake.waits, 0);
    EXPECT_EQ(listener.told, (std::vector<bool>{true, false}));
    EXPECT_FALSE(engine.paused());
}

TEST(DisplayLoop, AFrameLimitStopsTheLoop) {
    rt::Engine engine;
    FakeWindow fake;
    fake.frameSeconds = [](long long) { return 1.0 / 60; };
    rt::host::runDisplayLoop(engine, fake.window(), 5);
    EXPECT_EQ(fake.shown, 5);
    EXPECT_EQ(engine.time().frameCount, 5);
}
