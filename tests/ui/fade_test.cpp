/*
 * Checks fades of a group's alpha by stepping an engine in fixed frames of 0.02 seconds. The
 * fixture installs the tweens, sets the alpha to zero and runs one frame of no length; tests then
 * start a fade and count frames, 50 to the second. The last test leaves the tweens out and uses
 * its own engine.
 */
#include <gtest/gtest.h>

#include "platform/ui/fade.h"
#include "ui_probe.h"

namespace {

class Fades : public UiTest {
protected:
    Fades() {
        rt::ui::installTweens(engine);
        group.setAlpha(0);
        engine.frame(0);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(0.02);
    }
    rt::GameObject& overlay = make("Overlay");
    // Member initialisers run before the constructor body, which already uses group.
    rt::CanvasGroup& group = overlay.addComponent<rt::CanvasGroup>();
};

} // namespace

TEST_F(Fades, ReachesItsValueAfterItsDurationAndStaysThere) {
    rt::ui::fadeAlpha(group, 1, 1);
    frames(25);
    EXPECT_NEAR(group.alpha(), 0.5f, 1e-4f);
    // 25 + 24 frames make 0.98 s, just short of the end; one more completes it.
    frames(24);
    EXPECT_LT(group.alpha(), 1);
    frames(1);
    EXPECT_FLOAT_EQ(group.alpha(), 1);
    frames(10);
    EXPECT_FLOAT_EQ(group.alpha(), 1);
    EXPECT_EQ(engine.system<rt::ui::TweenSystem>()->running(), 0u);
}

TEST_F(Fades, KeepsRunningOnAHiddenObject) {
    rt::ui::fadeAlpha(group, 1, 0.2f);
    overlay.setActive(false);
    frames(10);
    EXPECT_FLOAT_EQ(group.alpha(), 1);
}

TEST_F(Fades, ANewFadeOfTheSameGroupTakesOverFromWhereItIs) {
    rt::ui::fadeAlpha(group, 1, 1);
    frames(25);
    // Starts from about 0.5 and takes 25 frames; the earlier fade must no longer pull towards 1.
    rt::ui::fadeAlpha(group, 0, 0.5f);
    frames(24);
    EXPECT_GT(group.alpha(), 0);
    frames(1);
    EXPECT_FLOAT_EQ(group.alpha(), 0);
}

TEST_F(Fades, PausedTimeHoldsTheFade) {
    rt::ui::fadeAlpha(group, 1, 1);
    engine.time().timeScale = 0;
    frames(100);
    EXPECT_FLOAT_EQ(group.alpha(), 0);
}

TEST_F(Fades, ImmediateAndOutOfRangeTargets) {
    rt::ui::fadeAlpha(group, 0.7f, 0);
    EXPECT_FLOAT_EQ(group.alpha(), 0.7f);
    // The target 3 is cut to 1, and 0.1 s takes five frames.
    rt::ui::fadeAlpha(group, 3, 0.1f);
    frames(5);
    EXPECT_FLOAT_EQ(group.alpha(), 1);
}

TEST_F(Fades, AGroupDestroyedMidFadeIsDropped) {
    rt::ui::fadeAlpha(group, 1, 1);
    engine.world().destroy(overlay);
    frames(2);
    EXPECT_EQ(engine.system<rt::ui::TweenSystem>()->running(), 0u);
}

TEST(FadeWithoutTweens, SetsTheAlphaAtOnceAndWarns) {
    rt::setLogEcho(false);
    // Drains lines kept earlier, so the count below covers this fade alone.
    rt::takeKeptLog();
    rt::Engine engine;
    auto& group = engine.world().createObject("Overlay").addComponent<rt::CanvasGroup>();
    rt::ui::fadeAlpha(group, 0.25f, 1);
    EXPECT_FLOAT_EQ(group.alpha(), 0.25f);
    auto lines = rt::takeKeptLog();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, rt::LogLevel::Warning);
}
