// The game's advert controller: starts the advertising SDK, keeps a banner at the bottom of the screen,
// one interstitial for the lose panels and one rewarded advert for the advert buttons, and grants the
// rewarded outcome (revive, extra balls, double coins) by the panels visible when the reward arrives.
//
// The SDK reports on its own thread; every notification is handed over to the main thread before it
// touches the scene.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/function.h"
#include "platform/sdk/ads.h"
#include "platform/ui/binding.h"

class GoogleAdMobController : public rt::Component {
public:
    static inline rt::Ref<GoogleAdMobController> adControl;

    std::shared_ptr<rt::ads::AppOpenAd> appOpenAd;
    std::shared_ptr<rt::ads::BannerView> bannerView;
    std::shared_ptr<rt::ads::InterstitialAd> interstitialAd;
    std::shared_ptr<rt::ads::RewardedAd> rewardedAd;
    std::shared_ptr<rt::ads::RewardedInterstitialAd> rewardedInterstitialAd;
    float deltaTime = 0;
    bool isShowingAppOpenAd = false;
    // Scene-bound lists run on the main thread when the banner, the interstitial or the rewarded
    // advert reports.
    std::vector<rt::ButtonBinding> OnAdLoadedEvent;
    std::vector<rt::ButtonBinding> OnAdFailedToLoadEvent;
    std::vector<rt::ButtonBinding> OnAdOpeningEvent;
    std::vector<rt::ButtonBinding> OnAdFailedToShowEvent;
    rt::Function<void()> OnUserEarnedRewardEvent;
    std::vector<rt::ButtonBinding> OnAdClosedEvent;
    int rewardMaxTryAmount = 5; // reloads after consecutive rewarded load failures
    int rewardTryAmount = 0;    // reloads since the last reset

    void awake() override;
    void start() override;
    void update() override;

    void ShowInterstitialAd();
    // Shows a loaded rewarded advert and loads the next one at once; nothing when none has loaded.
    void ShowRewardedAd();
    void RequestBannerAd();
    void RequestAndLoadInterstitialAd();
    void RequestAndLoadRewardedAd();
    void DestroyBannerAd();
    void DestroyInterstitialAd();
    void RequestAndLoadAppOpenAd();
    void ShowAppOpenAd();
    void RequestAndLoadRewardedInterstitialAd();
    void ShowRewardedInterstitialAd();
    void OpenAdInspector();
    rt::ads::AdRequest CreateAdRequest() const;
    // The application's pause state changed; a return to the foreground shows an app-open advert.
    void OnApplicationPause(bool paused);

    // SDK notifications, run on the main thread.
    void HandleInitCompleteAction(const rt::ads::InitStatus& initstatus);
    void HandlerRewardedAdSuccessLoad();
    void HandlerRewardedAdFailtoLoad(const rt::ads::AdError& args);
    void HandlerUserEarnedReward(const rt::ads::Reward& args);

private:
    void revive();
    void extraBalls();
    void doubleCoins();
    void restoreOfferedCoins();

    // The doubled coin offer and the level it was doubled on: a new level offers the base amount again.
    std::string baseCoinText_;
    rt::Id doubledOnLevel_{};
    bool coinsDoubled_ = false;
};
