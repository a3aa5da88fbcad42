// The fixed game step of hosts with a display, pausing, and the frame times the engine accepts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/step_clock.h"

namespace {

class PauseListener : public rt::Component {
public:
    std::vector<bool> told;
    void OnApplicationPause(bool paused) { told.push_back(paused); }
};

// Counts the engine's render passes and the pause changes systems are told of.
class DrawCounter : public rt::EngineSystem {
public:
    int draws = 0;
    std::vector<double> blends;
    std::vector<bool> pauses;
    void render(rt::World&) override {
        ++draws;
        blends.push_back(rt::engine().drawBlend());
    }
    void pauseChanged(rt::World&, bool paused) override { pauses.push_back(paused); }
};

class Sleeper : public rt::Component {
public:
    bool woke = false;
    rt::Routine sleep(double seconds) {
        co_await rt::waitSeconds(seconds);
        woke = true;
    }
};

} // namespace

RT_CLASS(PauseListener) { cls.op("OnApplicationPause", &PauseListener::OnApplicationPause); }
RT_CLASS(Sleeper) {}

class StepTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::takeKeptLog();
        rt::setLogEcho(false);
        auto counter = std::make_unique<DrawCounter>();
        draw = counter.get();
        engine.addSystem(std::move(counter));
    }
    void TearDown() override { rt::setLogEcho(true); }
    // Display frames of `hz` for `seconds`; returns the game steps they ran.
    long long display(double hz, double seconds) {
        long long steps = 0;
        for (long long i = 0; i < std::llround(seconds * hz); ++i) steps += engine.displayFrame(1.0 / hz);
        return steps;
    }
    rt::Engine engine;
    DrawCounter* draw = nullptr;
};

// Every display rate, steady or uneven, runs 60 game steps a second and draws once per display frame.
struct RateCase {
    const char* name;
    std::vector<double> frameMs; // repeated for ten seconds
};

class DisplayRateTest : public StepTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(DisplayRateTest, SixtyStepsASecond) {
    const std::vector<double>& pattern = GetParam().frameMs;
    double elapsed = 0;
    long long steps = 0, frames = 0;
    while (elapsed < 10) {
        for (double ms : pattern) {
            steps += engine.displayFrame(ms / 1000);
            elapsed += ms / 1000;
            ++frames;
        }
    }
    EXPECT_NEAR(static_cast<double>(steps), elapsed * 60, 1.0);
    EXPECT_EQ(engine.time().frameCount, steps);
    EXPECT_EQ(draw->draws, frames);
    // Game time is the steps' time, whatever the display did.
    EXPECT_NEAR(engine.time().time, (steps - 1) * rt::StepClock::kStep, 1e-9);
    for (double b : draw->blends) EXPECT_TRUE(b >= 0 && b <= 1) << b;
}

INSTANTIATE_TEST_SUITE_P(Displays, DisplayRateTest,
                         ::testing::Values(RateCase{"hz30", {1000.0 / 30}}, RateCase{"hz60", {1000.0 / 60}},
                                           RateCase{"hz90", {1000.0 / 90}}, RateCase{"hz120", {1000.0 / 120}},
                                           RateCase{"hz144", {1000.0 / 144}},
                                           // Browser timestamps jitter around the period.
                                           RateCase{"hz60jitter", {16.2, 17.1, 16.5, 16.9}},
                                           RateCase{"uneven", {5, 33, 12, 8.5, 20, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StepTest, ASixtyHertzDisplayWithJitterStepsOnceEveryFrame) {
    const double pattern[] = {16.3, 17.0, 16.4, 17.1};
    for (int i = 0; i < 400; ++i) ASSERT_EQ(engine.displayFrame(pattern[i % 4] / 1000), 1) << "frame " << i;
}

TEST_F(StepTest, AStallIsDroppedNotReplayed) {
    EXPECT_EQ(display(60, 1), 60);
    EXPECT_EQ(engine.displayFrame(5.0), rt::StepClock::kMaxSteps);
    // The next frame is an ordinary one: nothing of the stall is owed.
    EXPECT_EQ(engine.displayFrame(1.0 / 60), 1);
    EXPECT_EQ(engine.displayFrame(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(engine.displayFrame(-3), 0);
    EXPECT_EQ(display(60, 1), 60);
}

TEST_F(StepTest, ADisplayFrameBetweenStepsDrawsTheStateBetweenThem) {
    engine.displayFrame(1.0 / 60);
    EXPECT_EQ(engine.displayFrame(1.0 / 120), 0);
    EXPECT_NEAR(draw->blends.back(), 0.5, 1e-9);
    EXPECT_EQ(engine.displayFrame(1.0 / 120), 1);
    EXPECT_NEAR(draw->blends.back(), 0, 1e-9);
    // The driver's frames draw the state they end in.
    engine.frame(1.0 / 60);
    EXPECT_EQ(draw->blends.back(), 1);
    EXPECT_EQ(engine.drawBlend(), 1);
}

TEST_F(StepTest, PausedRunsNoStepTellsEveryoneBothWaysAndKeepsNoTimeAway) {
    auto& listener = engine.world().createObject("L").addComponent<PauseListener>();
    auto& hidden = engine.world().createObject("Hidden");
    hidden.setActive(false);
    auto& asleep = hidden.addComponent<PauseListener>();
    display(60, 1);
    const long long before = engine.time().frameCount;
    engine.setPaused(true);
    engine.setPaused(true);
    EXPECT_TRUE(engine.paused());
    EXPECT_EQ(display(120, 30), 0);
    EXPECT_EQ(engine.time().frameCount, before);
    engine.setPaused(false);
    EXPECT_EQ(engine.displayFrame(1.0 / 60), 1);
    EXPECT_EQ(listener.told, (std::vector<bool>{true, false}));
    EXPECT_TRUE(asleep.told.empty());
    EXPECT_EQ(draw->pauses, (std::vector<bool>{true, false}));
    EXPECT_TRUE(rt::takeKeptLog().empty());
}

// Frame times the engine is handed, and what it plays them as.
struct FrameTimeCase {
    const char* name;
    double given;
    double played;
};

class FrameTimeTest : public StepTest, public ::testing::WithParamInterface<FrameTimeCase> {};

TEST_P(FrameTimeTest, UnmeasurableOrOverlongFramesPlayAsTheLongestFrame) {
    auto& sleeper = engine.world().createObject("S").addComponent<Sleeper>();
    engine.frame(1.0 / 60);
    sleeper.startRoutine(sleeper.sleep(0.5));
    const double before = engine.time().time;
    engine.frame(GetParam().given);
    EXPECT_DOUBLE_EQ(engine.time().time - before, GetParam().played);
    EXPECT_FLOAT_EQ(engine.time().deltaTime, static_cast<float>(GetParam().played));
    EXPECT_TRUE(std::isfinite(engine.time().deltaTime));
    // The game goes on: later frames still move time and wake timed waits.
    for (int i = 0; i < 31; ++i) engine.frame(1.0 / 60);
    EXPECT_TRUE(sleeper.woke);
}

INSTANTIATE_TEST_SUITE_P(
    Times, FrameTimeTest,
    ::testing::Values(FrameTimeCase{"ordinary", 0.25, 0.25}, FrameTimeCase{"longest", 1, 1},
                      FrameTimeCase{"overlong", 7, 1},
                      // Finite as a double, infinite as a float.
                      FrameTimeCase{"beyondFloat", 3.5e38, 1},
                      FrameTimeCase{"infinite", std::numeric_limits<double>::infinity(), 1},
                      FrameTimeCase{"notANumber", std::numeric_limits<double>::quiet_NaN(), 1},
                      FrameTimeCase{"backwards", -0.5, 0}),
    [](const auto& info) { return std::string(info.param.name); });
