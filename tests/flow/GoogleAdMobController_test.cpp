/*
 * Runs the advert controller against a network set up from a JSON test file, and checks its loads,
 * retries and shows and what an earned reward changes in the game. A typical reward test sets the
 * visible panels and the LoseType preference, calls earnReward(), and then reads the panels, the
 * player, the ball count or the coin offer. The network's counters include the loads made while
 * the scene was being constructed, so expected counts start from one load of each kind.
 */
#include <gtest/gtest.h>

#include <string>

#include "flow/GoogleAdMobController.h"
#include "flow/PrefKeys.h"
#include "flow_scene.h"
#include "platform/scene/line_renderer.h"
#include "platform/sdk/ad_network.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "player/CharacterControl.h"
#include "rewards/WinCoinScript.h"
#include "round/Shooting.h"

using rt::ads::AdKind;

namespace {

// The flow scene with the advertising stand-in, the advert controller and the fields the reward
// outcomes write: the player's health bar and labels, the round's balls label, the win reward's offer.
class AdScene : public FlowScene {
public:
    AdScene() {
        // The network goes in before the controller is added, as the controller starts the SDK and
        // requests its adverts in the frames that follow.
        rt::ads::installAds(engine,
                            {std::string(RUNTOSS_TEST_DATA) + "/GoogleAdMobController_ads.json", true});
        rt::World& w = world();
        // The flow scene already holds a disabled controller. This second, enabled one does the
        // work, and it is the one that ads() reaches through adControl.
        w.addComponent<GoogleAdMobController>(w.createObject("Ads"));
        frames(1);
        CharacterControl& p = player();
        // From here on the player's fields point to new objects in place of those that the flow
        // scene gave it.
        p.healthBar = &w.addComponent<rt::Slider>(w.createObject("HealthBar"));
        p.healthText = &w.addComponent<rt::Text>(w.createObject("HealthText"));
        p.rebornImage = w.createObject("Reborn").ref();
        p.rebornImage->setActive(false);
        p.warningImage = w.createObject("Warning").ref();
        // Two different names let a test see which of them the line renderer ends up with; after
        // the balls reward it must be "active".
        p.linemat = "idle";
        p.linemat2 = "active";
        Shooting::shooting->ballsText = &w.addComponent<rt::Text>(w.createObject("BallsText"));
        rt::GameObject& win = w.createObject("WinReward");
        auto& reward = w.addComponent<WinCoinScript>(win);
        reward.gainedCoin = &w.addComponent<rt::Text>(w.createObject("Gained", &win));
        reward.totCoinTx = &w.addComponent<rt::Text>(w.createObject("Wallet", &win));
        reward.amount = &w.addComponent<rt::Text>(w.createObject("Amount", &win));
        // The base offer for the doubling tests: one reward makes it 100, a second makes it 200.
        reward.gainedCoin->text = "50";
        // Initialisation completes, then the three loads end.
        frames(2);
    }

    GoogleAdMobController& ads() { return *GoogleAdMobController::adControl; }
    CharacterControl& player() { return *CharacterControl::characterControl; }
    rt::ads::AdNetwork& network() { return *rt::ads::AdNetwork::current(); }
    std::string& offer() { return WinCoinScript::winCoinScript->gainedCoin->text; }

    // Shows the rewarded advert and lets the viewer watch it to the end.
    void earnReward() {
        // A failed ASSERT leaves only this method. The calling test goes on to its own
        // expectations, with no advert shown.
        ASSERT_TRUE(ads().rewardedAd && ads().rewardedAd->isLoaded());
        ads().ShowRewardedAd();
        frames(15);
    }
    // The order of the panels matches kPanels in flow_scene.cpp, so a pattern set here reads the
    // same when panels() returns it. For example, "00001000" shows only loseScreen and "00100000"
    // only playScreen.
    void show(const std::string& pattern) {
        rt::ObjectRef UIManager::*panels[] = {&UIManager::loadingScreen, &UIManager::startScreen,
                                              &UIManager::playScreen,    &UIManager::winScreen,
                                              &UIManager::loseScreen,    &UIManager::loseScreen2,
                                              &UIManager::chestScreen,   &UIManager::levelScreen};
        // A character other than '1' hides its panel. A pattern shorter than eight leaves the
        // remaining panels as they are, and a longer one would index past the array.
        for (size_t i = 0; i < pattern.size(); ++i) (ui().*panels[i])->setActive(pattern[i] == '1');
    }
};

} // namespace

TEST(GoogleAdMobControllerTest, StartsTheSdkAndRequestsBannerInterstitialAndRewarded) {
    AdScene scene;
    EXPECT_TRUE(rt::ads::initialized());
    EXPECT_TRUE(rt::ads::pauseWhileCovered());
    for (AdKind kind : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded}) {
        rt::ads::KindCounts c = scene.network().counts(kind);
        EXPECT_EQ(c.loads, 1) << rt::ads::kindName(kind);
        EXPECT_TRUE(c.loaded) << rt::ads::kindName(kind);
    }
    EXPECT_TRUE(scene.network().banner().has_value());
    EXPECT_EQ(scene.ads().rewardedAd->lastKeywords(), std::vector<std::string>{"flow-keyword"});
    EXPECT_TRUE(scene.errors().empty());
}

TEST(GoogleAdMobControllerTest, SixFailedRewardedLoadsThenNothing) {
    AdScene scene;
    scene.network().setMode(AdKind::Rewarded, {rt::ads::FillMode::Fail, 0});
    scene.ads().RequestAndLoadRewardedAd();
    scene.frames(30);
    rt::ads::KindCounts c = scene.network().counts(AdKind::Rewarded);
    // The first load of the start-up succeeded; then one load and five retries.
    EXPECT_EQ(c.loads, 1 + 6);
    EXPECT_EQ(c.failures, 6);
    EXPECT_EQ(scene.ads().rewardTryAmount, 5);
    // With the retries used up there is no advert to show, and asking for one does not start a new
    // load: the count stays at 7.
    scene.ads().ShowRewardedAd();
    scene.frames(5);
    EXPECT_EQ(scene.network().counts(AdKind::Rewarded).loads, 7);
    EXPECT_EQ(scene.network().counts(AdKind::Rewarded).shows, 0);
}

TEST(GoogleAdMobControllerTest, ShowingARewardedAdvertReloadsAtOnceAndResetsTheRetries) {
    AdScene scene;
    // Set by hand, so that the 0 read below can only come from a reset.
    scene.ads().rewardTryAmount = 3;
    scene.ads().ShowRewardedAd();
    EXPECT_EQ(scene.ads().rewardTryAmount, 0);
    // No frame runs between the show and these checks, so the second load was requested inside the
    // call itself; the first was the start-up's.
    EXPECT_EQ(scene.network().counts(AdKind::Rewarded).loads, 2);
    EXPECT_EQ(scene.network().counts(AdKind::Rewarded).shows, 1);
}

TEST(GoogleAdMobControllerTest, TheInterstitialShowsOnTheFirstLossOnly) {
    AdScene scene;
    scene.ads().ShowInterstitialAd();
    scene.frames(15);
    // The second call changes neither count: nothing is shown, and no new interstitial was
    // requested after the first one.
    scene.ads().ShowInterstitialAd();
    scene.frames(15);
    EXPECT_EQ(scene.network().counts(AdKind::Interstitial).shows, 1);
    EXPECT_EQ(scene.network().counts(AdKind::Interstitial).loads, 1);
}

TEST(GoogleAdMobControllerTest, ARewardOnALosePanelWithLoseType0RevivesTheRun) {
    AdScene scene;
    CharacterControl& p = scene.player();
    p.loseControl = true;
    // Nearly empty, so that the full bar read later must come from the revive. The position set
    // next has to survive it.
    p.healthBar->setValue(0.02f);
    p.gameObject().setPosition({0, 0, -200});
    scene.show("00001000");
    scene.setPref(prefKeys::LoseType, 0);
    scene.earnReward();
    EXPECT_EQ(scene.panels(), "00100000");
    EXPECT_FALSE(p.loseControl);
    EXPECT_FALSE(p.finishControl);
    EXPECT_TRUE(p.damageControl);
    EXPECT_FLOAT_EQ(p.healthBar->value(), 1);
    EXPECT_EQ(p.healthText->text, "Health: % 100");
    EXPECT_TRUE(p.rebornImage->activeSelf());
    EXPECT_LT(p.gameObject().position().z, -100) << "the run goes on from where it was lost";
    // The reward falls somewhere within earnReward's 15 frames. After 45 more, at most 60 frames
    // or one second have passed, so the image is still up; the next 20 make it at least 65, and it
    // must be gone.
    scene.frames(45);
    EXPECT_TRUE(p.rebornImage->activeSelf()) << "the reborn image shows for a second";
    scene.frames(20);
    EXPECT_FALSE(p.rebornImage->activeSelf());
}

TEST(GoogleAdMobControllerTest, ARewardOnTheThrowingLosePanelGivesExactlyThreeBalls) {
    // The starting counts show that the reward sets the limit and does not add to it: adding would
    // turn 2 into 5 and 7 into 10.
    for (int ballsBefore : {0, 2, 7}) {
        AdScene scene;
        Shooting::shooting->shootingLimit = ballsBefore;
        scene.player().finishControl = true;
        scene.show("00000100");
        scene.setPref(prefKeys::LoseType, 1);
        scene.earnReward();
        EXPECT_EQ(Shooting::shooting->shootingLimit, 3);
        EXPECT_EQ(Shooting::shooting->ballsText->text, "Balls : 3");
        EXPECT_TRUE(scene.player().allowShooting);
        EXPECT_EQ(scene.player().gameObject().getComponent<rt::LineRenderer>()->material, "active");
        EXPECT_EQ(scene.panels(), "00100000");
    }
}

TEST(GoogleAdMobControllerTest, TheVisiblePanelsPickTheOutcome) {
    struct Case {
        const char* panels;
        const char* outcome; // "revive", "coins" or "none"
    };
    const Case cases[] = {
        {"00011000", "revive"}, // a lose panel wins over the win panel
        {"00010000", "coins"},
        {"00000010", "none"}, // chest
        {"00100000", "none"}, // play
    };
    for (const Case& c : cases) {
        AdScene scene;
        // The same preference holds for each case, so differences in outcome come from the panels
        // alone.
        scene.setPref(prefKeys::LoseType, 0);
        scene.show(c.panels);
        scene.earnReward();
        // The outcome is read from what it leaves behind: full health text for a revive, a doubled
        // offer for coins. The health text is looked at first, so a case that had done both would
        // count as "revive".
        std::string outcome = scene.player().healthText->text == "Health: % 100" ? "revive"
                              : scene.offer() == "100"                           ? "coins"
                                                                                 : "none";
        EXPECT_EQ(outcome, c.outcome) << c.panels;
        if (std::string(c.outcome) == "none") {
            EXPECT_EQ(scene.panels(), c.panels);
        }
    }
}

TEST(GoogleAdMobControllerTest, DoubleCoinsTwiceOnOnePanelThenTheNextLevelOffersTheBaseAmount) {
    AdScene scene;
    scene.show("00010000");
    scene.earnReward();
    EXPECT_EQ(scene.offer(), "100");
    // Another advert is ready because showing the first requested the next. The doubling works on
    // the current text, so 100 becomes 200.
    scene.earnReward();
    EXPECT_EQ(scene.offer(), "200");
    scene.manager().SetLevel(1);
    scene.frames(1);
    EXPECT_EQ(scene.offer(), "50");
}

TEST(GoogleAdMobControllerTest, AnOfferThatIsNoNumberStaysAsItIsAndIsLogged) {
    AdScene scene;
    scene.show("00010000");
    // offer() returns a reference to the label's text, so this assignment changes the label
    // itself.
    scene.offer() = "fifty";
    scene.earnReward();
    EXPECT_EQ(scene.offer(), "fifty");
    std::vector<std::string> errors = scene.errors();
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("GoogleAdMobController.HandlerUserEarnedReward"), std::string::npos)
        << errors.back();
}
