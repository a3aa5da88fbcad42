/*
 * Runs a gift bar frame by frame and checks how stored progress turns into a gliding fill, a
 * percent label and an opened box. The fixture wires the parts by hand, and the first frame starts
 * the bar and sets BoxBar::bar, so a frame must run before win() is called. GetValue adds the
 * amount it is given to the running total and sets the target fill; the frames after it move the
 * image there. Preferences are the shared state, so a test that needs a certain start sets them
 * before the first frame.
 */
#include <set>
#include <string>

#include "rewards/BoxBar.h"
#include "rewards_fixture.h"

namespace {

class BoxBarTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        auto& root = object("GiftBar");
        // The image starts switched off and is not handed to the bar, so finding it enabled later
        // shows that the bar reached it by itself.
        backing = &root.addComponent<rt::Image>();
        backing->setEnabled(false);
        giftBar = &root.addComponent<BoxBar>();
        giftBar->Bar = image(root, "Fill");
        giftBar->Bar->setFillAmount(0);
        giftBar->percentText = label(root, "Percent");
        giftBar->OpenBox = object("OpenBox", &root).ref();
    }
    float shown() const { return giftBar->Bar->fillAmount(); }
    bool opened() const { return giftBar->OpenBox->activeSelf(); }
    bool labelShown() const { return giftBar->percentText->gameObject().activeSelf(); }
    // A won round as the throwing round hands it over: the stored progress grows by 5 first.
    void win() {
        // The stored number is the amount added, not the total shown: it grows by 5 a win while
        // the total grows by the whole amount.
        rt::prefs().setFloat(prefKeys::GiftBar, rt::prefs().getFloat(prefKeys::GiftBar) + 5);
        BoxBar::bar->GetValue(rt::prefs().getFloat(prefKeys::GiftBar));
    }

    rt::Image* backing = nullptr;
    BoxBar* giftBar = nullptr;
};

TEST_F(BoxBarTest, AFreshInstallationStartsAt2AndAHalfPercentAndGlidesTowardIt) {
    frames(1);
    EXPECT_EQ(BoxBar::bar.get(), giftBar);
    EXPECT_FLOAT_EQ(rt::prefs().getFloat(prefKeys::GiftBar), 2.5f);
    EXPECT_FLOAT_EQ(giftBar->fill, 0.025f);
    EXPECT_EQ(giftBar->percentText->text, "%0");
    EXPECT_TRUE(backing->enabled());
    EXPECT_FALSE(opened());

    std::set<std::string> labels{giftBar->percentText->text};
    for (int f = 0; f < 600; ++f) {
        frames(1);
        labels.insert(giftBar->percentText->text);
    }
    // The set gathers every label seen on the way, so a skipped percent or an overshoot to %3
    // would fail.
    EXPECT_EQ(labels, (std::set<std::string>{"%0", "%1", "%2"}));
    EXPECT_NEAR(shown(), 0.025f, 1e-4f);
    EXPECT_TRUE(giftBar->control);
    EXPECT_TRUE(labelShown());
}

TEST_F(BoxBarTest, EachFrameClosesTheShareFrameTimeTimesLerpSpeedOfTheGap) {
    frames(1);
    const float before = shown();
    frames(1);
    // A share of 1/60 per frame leaves (59/60)^600 of the gap after 600 frames, about 0.00004,
    // which is why the other tests can wait that long and then compare closely.
    EXPECT_NEAR(shown(), before + (0.025f - before) / 60, 1e-7f);
}

TEST_F(BoxBarTest, SixWinsFromTheFirstProgressFillTheBarAndTheSeventhStartsAgain) {
    rt::prefs().setFloat(prefKeys::GiftBar, 2.5f);
    frames(1);
    // From 2.5 the wins add 7.5, 12.5, 17.5, 22.5 and 27.5, giving 10, 22.5, 40, 62.5 and 90
    // percent. The sixth adds 32.5.
    const float targets[] = {0.1f, 0.225f, 0.4f, 0.625f, 0.9f};
    for (float target : targets) {
        win();
        EXPECT_FLOAT_EQ(giftBar->fill, target);
        frames(600);
        EXPECT_NEAR(shown(), target, 1e-3f);
        EXPECT_FALSE(opened());
    }
    win(); // 122.5 %
    EXPECT_FLOAT_EQ(giftBar->value, 32.5f);
    frames(600);
    EXPECT_TRUE(opened());
    EXPECT_FALSE(labelShown());
    EXPECT_FALSE(backing->enabled());
    EXPECT_FALSE(giftBar->control);
    EXPECT_EQ(shown(), 0.0f);
    EXPECT_EQ(giftBar->oldValue, 0.0f);

    // Opening put the total back to 0 but kept the stored 32.5, so this win adds 37.5 to nothing.
    win();
    EXPECT_FALSE(opened());
    EXPECT_TRUE(labelShown());
    EXPECT_FLOAT_EQ(giftBar->fill, 0.375f);
    EXPECT_FLOAT_EQ(rt::prefs().getFloat(prefKeys::GiftBar), 37.5f);
}

TEST_F(BoxBarTest, ProgressSavedAbove99PercentOpensTheBoxOnTheFirstRun) {
    rt::prefs().setFloat(prefKeys::GiftBar, 120);
    frames(1);
    // The target is already past the limit, but the box waits for the gliding image to get there.
    EXPECT_FALSE(opened());
    frames(300);
    EXPECT_TRUE(opened());
    EXPECT_FLOAT_EQ(rt::prefs().getFloat(prefKeys::GiftBar), 120) << "opening stores nothing";
}

TEST_F(BoxBarTest, A97AndAHalfPercentTargetIsHeldUntilTheNextHandOver) {
    rt::prefs().setFloat(prefKeys::GiftBar, 97.5f);
    frames(1200);
    EXPECT_NEAR(shown(), 0.975f, 1e-3f);
    EXPECT_FALSE(opened());
    EXPECT_TRUE(labelShown());
    EXPECT_EQ(giftBar->percentText->text, "%97");

    // 97.5 + 7.5 = 105, which takes the target past the opening point.
    giftBar->GetValue(7.5f);
    frames(60);
    EXPECT_TRUE(opened());
}

TEST_F(BoxBarTest, AnOpenedGiftGivesThreeChestKeysOncePerLevelNumber) {
    giftBar->giftText = label(*giftBar->OpenBox, "Gift");
    rt::prefs().setInt(prefKeys::LevelText, 7);
    rt::prefs().setInt(prefKeys::ChestKeys, 1);
    // 150 opens the box without a win, and level 7 then gets its gift: 1 + 3 = 4 keys.
    rt::prefs().setFloat(prefKeys::GiftBar, 150);
    frames(300);
    ASSERT_TRUE(opened());
    EXPECT_EQ(rt::prefs().getInt(prefKeys::ChestKeys), 4);
    EXPECT_EQ(giftBar->giftText->text, "+3");
    // The bar fills again on the same level (a new load of the scene): the box opens, no second gift.
    BoxBar::bar->GetValue(150);
    frames(300);
    ASSERT_TRUE(opened());
    EXPECT_EQ(rt::prefs().getInt(prefKeys::ChestKeys), 4);
    EXPECT_EQ(giftBar->giftText->text, "");
}

} // namespace
