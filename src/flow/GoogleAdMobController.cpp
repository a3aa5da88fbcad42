/*
 * Requests and shows adverts, and gives the player the reward for a watched one. start()
 * initializes the SDK, whose completion callback requests a banner, an interstitial and a rewarded
 * advert; app-open and rewarded interstitial adverts have request methods of their own. SDK
 * notifications arrive on a worker thread, so handlers go through onMain() before they touch the
 * controller or the scene. An earned reward revives the player, adds balls or doubles the offered
 * coins, depending on the visible panel and the kind of loss. update() takes a doubled offer back
 * once the level has changed.
 */
#include "flow/GoogleAdMobController.h"

#include <climits>

#include "flow/GameManager.h"
#include "flow/PrefKeys.h"
#include "flow/SceneNames.h"
#include "flow/UIManager.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/text.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/line_renderer.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "player/CharacterControl.h"
#include "rewards/WinCoinScript.h"
#include "round/Shooting.h"

RT_CLASS(GoogleAdMobController) {
    cls.staticInstance(GoogleAdMobController::adControl);
    cls.field("deltaTime", &GoogleAdMobController::deltaTime);
    cls.field("isShowingAppOpenAd", &GoogleAdMobController::isShowingAppOpenAd);
    cls.field("OnAdLoadedEvent", &GoogleAdMobController::OnAdLoadedEvent);
    cls.field("OnAdFailedToLoadEvent", &GoogleAdMobController::OnAdFailedToLoadEvent);
    cls.field("OnAdOpeningEvent", &GoogleAdMobController::OnAdOpeningEvent);
    cls.field("OnAdFailedToShowEvent", &GoogleAdMobController::OnAdFailedToShowEvent);
    cls.field("OnAdClosedEvent", &GoogleAdMobController::OnAdClosedEvent);
    cls.field("rewardMaxTryAmount", &GoogleAdMobController::rewardMaxTryAmount);
    cls.field("rewardTryAmount", &GoogleAdMobController::rewardTryAmount);
    cls.op("ShowInterstitialAd", &GoogleAdMobController::ShowInterstitialAd);
    cls.op("ShowRewardedAd", &GoogleAdMobController::ShowRewardedAd);
    cls.op("RequestBannerAd", &GoogleAdMobController::RequestBannerAd);
    cls.op("RequestAndLoadInterstitialAd", &GoogleAdMobController::RequestAndLoadInterstitialAd);
    cls.op("RequestAndLoadRewardedAd", &GoogleAdMobController::RequestAndLoadRewardedAd);
    cls.op("DestroyBannerAd", &GoogleAdMobController::DestroyBannerAd);
    cls.op("DestroyInterstitialAd", &GoogleAdMobController::DestroyInterstitialAd);
    cls.op("RequestAndLoadAppOpenAd", &GoogleAdMobController::RequestAndLoadAppOpenAd);
    cls.op("ShowAppOpenAd", &GoogleAdMobController::ShowAppOpenAd);
    cls.op("RequestAndLoadRewardedInterstitialAd",
           &GoogleAdMobController::RequestAndLoadRewardedInterstitialAd);
    cls.op("ShowRewardedInterstitialAd", &GoogleAdMobController::ShowRewardedInterstitialAd);
    cls.op("OpenAdInspector", &GoogleAdMobController::OpenAdInspector);
    cls.op("OnApplicationPause", &GoogleAdMobController::OnApplicationPause);
}

namespace {

using Self = rt::Ref<GoogleAdMobController>;

// The SDK calls back on its worker thread; `fn` runs on the main thread, and only while the
// controller still exists. A failure in it is logged like any other callback of the component.
void onMain(Self self, const char* what, rt::Function<void(GoogleAdMobController&)> fn) {
    // `what` is kept as a bare pointer until the task runs, so callers must pass a string literal
    // or something that lives as long.
    rt::ads::runOnMainThread([self, what, fn = std::move(fn)] {
        if (GoogleAdMobController* c = self.get()) rt::Engine::contained(*c, what, [&] { fn(*c); });
    });
}

// Raises a scene-bound list from a notification.
rt::Function<void()> raiser(Self self, const char* what,
                            std::vector<rt::ButtonBinding> GoogleAdMobController::*list) {
    // Only the pointer to the member is captured, so the list is read on the main thread when the
    // notification is handled, with whatever bindings it holds then.
    return [self, what, list] {
        onMain(self, what, [what, list](GoogleAdMobController& c) {
            rt::runBindings(c.*list, c.gameObject().path() + "." + what);
        });
    };
}

bool visible(const rt::ObjectRef& panel) { return panel->activeInHierarchy(); }

constexpr float kReviveKnockBack = -0.3f;
constexpr int kExtraBalls = 3;

} // namespace

void GoogleAdMobController::awake() { adControl = this; }

void GoogleAdMobController::start() {
    rewardTryAmount = 0;
    rt::ads::setPauseWhileCovered(true);
    // The status is copied into the inner lambda, because the reference may be gone by the time
    // the main thread runs it.
    rt::ads::initialize([self = Self(this)](const rt::ads::InitStatus& status) {
        onMain(self, "HandleInitCompleteAction",
               [status](GoogleAdMobController& c) { c.HandleInitCompleteAction(status); });
    });
}

void GoogleAdMobController::update() { restoreOfferedCoins(); }

void GoogleAdMobController::HandleInitCompleteAction(const rt::ads::InitStatus& initstatus) {
    (void)initstatus;
    RequestBannerAd();
    RequestAndLoadInterstitialAd();
    RequestAndLoadRewardedAd();
}

rt::ads::AdRequest GoogleAdMobController::CreateAdRequest() const {
    return rt::ads::AdRequest::Builder().addKeyword(rt::ads::settings().keyword).build();
}

void GoogleAdMobController::RequestBannerAd() {
    if (bannerView) bannerView->destroy();
    bannerView = rt::ads::BannerView::create(rt::ads::settings().bannerUnit, rt::ads::AdSize::Banner,
                                             rt::ads::AdPosition::Bottom);
    Self self(this);
    // Handlers are added before loadAd(), so a quick answer from the worker thread finds them in
    // place.
    bannerView->onAdLoaded.add(raiser(self, "OnAdLoadedEvent", &GoogleAdMobController::OnAdLoadedEvent));
    auto failed = raiser(self, "OnAdFailedToLoadEvent", &GoogleAdMobController::OnAdFailedToLoadEvent);
    // The bindings take no arguments, so the error is dropped here.
    bannerView->onAdFailedToLoad.add([failed](const rt::ads::AdError&) { failed(); });
    bannerView->onAdOpening.add(raiser(self, "OnAdOpeningEvent", &GoogleAdMobController::OnAdOpeningEvent));
    bannerView->onAdClosed.add(raiser(self, "OnAdClosedEvent", &GoogleAdMobController::OnAdClosedEvent));
    bannerView->loadAd(CreateAdRequest());
}

void GoogleAdMobController::RequestAndLoadInterstitialAd() {
    if (interstitialAd) interstitialAd->destroy();
    interstitialAd = rt::ads::InterstitialAd::create(rt::ads::settings().interstitialUnit);
    Self self(this);
    interstitialAd->onAdLoaded.add(raiser(self, "OnAdLoadedEvent", &GoogleAdMobController::OnAdLoadedEvent));
    auto failed = raiser(self, "OnAdFailedToLoadEvent", &GoogleAdMobController::OnAdFailedToLoadEvent);
    interstitialAd->onAdFailedToLoad.add([failed](const rt::ads::AdError&) { failed(); });
    interstitialAd->onAdOpening.add(
        raiser(self, "OnAdOpeningEvent", &GoogleAdMobController::OnAdOpeningEvent));
    interstitialAd->onAdClosed.add(raiser(self, "OnAdClosedEvent", &GoogleAdMobController::OnAdClosedEvent));
    interstitialAd->loadAd(CreateAdRequest());
}

void GoogleAdMobController::RequestAndLoadRewardedAd() {
    // The previous advert is kept alive by its own notifications; it may still be on screen.
    rewardedAd = rt::ads::RewardedAd::create(rt::ads::settings().rewardedUnit);
    Self self(this);
    rewardedAd->onAdLoaded.add([self] {
        onMain(self, "HandlerRewardedAdSuccessLoad",
               [](GoogleAdMobController& c) { c.HandlerRewardedAdSuccessLoad(); });
    });
    rewardedAd->onAdFailedToLoad.add([self](const rt::ads::AdError& args) {
        onMain(self, "HandlerRewardedAdFailtoLoad",
               [args](GoogleAdMobController& c) { c.HandlerRewardedAdFailtoLoad(args); });
    });
    rewardedAd->onAdOpening.add(raiser(self, "OnAdOpeningEvent", &GoogleAdMobController::OnAdOpeningEvent));
    auto failedToShow = raiser(self, "OnAdFailedToShowEvent", &GoogleAdMobController::OnAdFailedToShowEvent);
    rewardedAd->onAdFailedToShow.add([failedToShow](const rt::ads::AdError&) { failedToShow(); });
    rewardedAd->onAdClosed.add(raiser(self, "OnAdClosedEvent", &GoogleAdMobController::OnAdClosedEvent));
    // Reports to the controller without going through `rewardedAd`, which ShowRewardedAd()
    // replaces right after show(); the advert on screen can still pay its reward.
    rewardedAd->onUserEarnedReward.add([self](const rt::ads::Reward& args) {
        onMain(self, "HandlerUserEarnedReward",
               [args](GoogleAdMobController& c) { c.HandlerUserEarnedReward(args); });
    });
    rewardedAd->loadAd(CreateAdRequest());
}

void GoogleAdMobController::ShowInterstitialAd() {
    if (interstitialAd && interstitialAd->isLoaded()) interstitialAd->show();
}

void GoogleAdMobController::ShowRewardedAd() {
    if (!rewardedAd || !rewardedAd->isLoaded()) return;
    rewardedAd->show();
    rewardTryAmount = 0;
    RequestAndLoadRewardedAd();
}

void GoogleAdMobController::DestroyBannerAd() {
    if (bannerView) bannerView->destroy();
}

void GoogleAdMobController::DestroyInterstitialAd() {
    if (interstitialAd) interstitialAd->destroy();
}

void GoogleAdMobController::HandlerRewardedAdSuccessLoad() {}

// Counts retries, not requests: with rewardMaxTryAmount at 3, failures one to three each send a
// new request and raise the count to 3, and the fourth stops, after four requests in all. A
// successful load leaves the count as it is; start() and ShowRewardedAd() set it back to 0.
void GoogleAdMobController::HandlerRewardedAdFailtoLoad(const rt::ads::AdError& args) {
    (void)args;
    if (rewardTryAmount >= rewardMaxTryAmount) return;
    RequestAndLoadRewardedAd();
    rewardTryAmount += 1;
}

// The advert's reward data is not used: the visible panel decides. The lose panels are tested
// first, and with neither a lose nor the win panel visible nothing is given.
void GoogleAdMobController::HandlerUserEarnedReward(const rt::ads::Reward& args) {
    (void)args;
    UIManager& ui = *UIManager::ui;
    if (visible(ui.loseScreen) || visible(ui.loseScreen2)) {
        ui.PlayGameUI();
        // GameManager sets LoseType to 0 whenever it builds a level, so reviving is the choice
        // until something stores another value.
        if (rt::prefs().getInt(prefKeys::LoseType) == 0)
            revive();
        else
            extraBalls();
    } else if (visible(ui.winScreen)) {
        doubleCoins();
    }
}

void GoogleAdMobController::revive() {
    CharacterControl& player = *CharacterControl::characterControl;
    player.loseControl = false;
    player.finishControl = false;
    player.healthReduce = false;
    player.damageControl = true;
    player.rebornImage->setActive(true);
    // Replaces the velocity instead of adding to it, so the speed at the moment of losing does not
    // matter.
    player.velocity = kReviveKnockBack;
    player.animator->setBool(animParams::Lose, false);
    player.animator->setBool(animParams::Alive, true);
    player.healthBar->setValue(1);
    player.showHealth();
    player.WaitDamage();
}

void GoogleAdMobController::extraBalls() {
    CharacterControl& player = *CharacterControl::characterControl;
    player.showAimLive();
    player.allowShooting = true;
    Shooting& round = *Shooting::shooting;
    // Sets the limit instead of raising it, so it is 3 whatever it was before. showBalls() comes
    // afterwards, when the new limit is in place.
    round.shootingLimit = kExtraBalls;
    round.showBalls();
}

// The label's text is the offer, so doubling rewrites the text. An unclaimed "50" becomes "100"
// while baseCoinText_ keeps "50"; a second advert on that level makes it "200" with the base still
// "50". If the 50 was already claimed, payMore(50) adds the second half and the label stays.
void GoogleAdMobController::doubleCoins() {
    WinCoinScript& win = *WinCoinScript::winCoinScript;
    rt::Text& label = *win.gainedCoin;
    const int offered = rt::parseInt(label.text);
    // The claim has already read the offer: the advert pays the second half itself, never nothing.
    if (win.claimed()) {
        win.payMore(offered);
        return;
    }
    // Computed in 64 bits, since doubling can leave the int range: 1200000000 becomes 2400000000,
    // above 2147483647. The throw comes before anything is stored, so the label and the base text
    // keep their values.
    long long doubled = 2LL * offered;
    if (doubled > INT_MAX || doubled < INT_MIN)
        throw rt::FormatError("the doubled coin amount " + rt::formatInt(doubled) + " does not fit");
    // Only the first doubling records the text and the level; a later one would save an already
    // doubled amount as the base.
    if (!coinsDoubled_) {
        baseCoinText_ = label.text;
        GameManager* game = GameManager::GameControl.get();
        doubledOnLevel_ = game ? game->existingLevel.id() : rt::Id{};
        coinsDoubled_ = true;
    }
    label.text = rt::formatInt(doubled);
}

// Runs on every update and leaves at the flag test unless a doubling is outstanding. SetLevel()
// puts each newly built level into existingLevel, so a different id means that the offer belongs
// to a past level. While there is no GameManager the restore waits.
void GoogleAdMobController::restoreOfferedCoins() {
    if (!coinsDoubled_) return;
    GameManager* game = GameManager::GameControl.get();
    if (!game || game->existingLevel.id() == doubledOnLevel_) return;
    coinsDoubled_ = false;
    WinCoinScript* win = WinCoinScript::winCoinScript.get();
    rt::Text* label = win ? win->gainedCoin.get() : nullptr;
    if (label) label->text = baseCoinText_;
}

// Acts on resuming, and shows something only if RequestAndLoadAppOpenAd() has delivered an advert
// before.
void GoogleAdMobController::OnApplicationPause(bool paused) {
    if (!paused) ShowAppOpenAd();
}

void GoogleAdMobController::RequestAndLoadAppOpenAd() {
    Self self(this);
    rt::ads::AppOpenAd::load(
        rt::ads::settings().appOpenUnit, rt::ads::ScreenOrientation::Portrait, CreateAdRequest(),
        [self](std::shared_ptr<rt::ads::AppOpenAd> ad, const std::optional<rt::ads::AdError>& error) {
            if (error || !ad) return;
            // The shared pointer in the task keeps the advert alive until the main thread stores
            // it; the member is not written on the SDK's thread.
            onMain(self, "RequestAndLoadAppOpenAd", [ad](GoogleAdMobController& c) { c.appOpenAd = ad; });
        });
}

void GoogleAdMobController::ShowAppOpenAd() {
    if (isShowingAppOpenAd || !appOpenAd || !appOpenAd->isLoaded()) return;
    Self self(this);
    // Shared by dismissal and failure to present, so either way the flag is cleared and the advert
    // dropped. Another one must then be requested before a later resume can show anything.
    auto gone = [self] {
        onMain(self, "ShowAppOpenAd", [](GoogleAdMobController& c) {
            c.isShowingAppOpenAd = false;
            if (c.appOpenAd) c.appOpenAd->destroy();
            c.appOpenAd.reset();
        });
    };
    appOpenAd->onAdDidDismissFullScreenContent.add(gone);
    appOpenAd->onAdFailedToPresentFullScreenContent.add([gone](const rt::ads::AdError&) { gone(); });
    appOpenAd->onAdDidPresentFullScreenContent.add([self] {
        onMain(self, "ShowAppOpenAd", [](GoogleAdMobController& c) { c.isShowingAppOpenAd = true; });
    });
    appOpenAd->show();
}

void GoogleAdMobController::RequestAndLoadRewardedInterstitialAd() {
    Self self(this);
    rt::ads::RewardedInterstitialAd::load(
        rt::ads::settings().rewardedUnit, CreateAdRequest(),
        [self](std::shared_ptr<rt::ads::RewardedInterstitialAd> ad,
               const std::optional<rt::ads::AdError>& error) {
            if (error || !ad) return;
            onMain(self, "RequestAndLoadRewardedInterstitialAd", [self, ad](GoogleAdMobController& c) {
                c.rewardedInterstitialAd = ad;
                // Captures the controller and not `ad`: a handler stored in the advert that also
                // owned the advert would keep it alive for good. Dropping the pointer here makes a
                // later ShowRewardedInterstitialAd() do nothing until another load.
                auto clear = [self] {
                    onMain(self, "RequestAndLoadRewardedInterstitialAd",
                           [](GoogleAdMobController& c) { c.rewardedInterstitialAd.reset(); });
                };
                ad->onAdDidDismissFullScreenContent.add(clear);
                ad->onAdFailedToPresentFullScreenContent.add([clear](const rt::ads::AdError&) { clear(); });
            });
        });
}

void GoogleAdMobController::ShowRewardedInterstitialAd() {
    if (rewardedInterstitialAd) rewardedInterstitialAd->show([](const rt::ads::Reward&) {});
}

void GoogleAdMobController::OpenAdInspector() {}
