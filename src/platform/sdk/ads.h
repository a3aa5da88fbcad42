// The advertising stand-in, as game code sees it: initialisation, the main-thread hand-over, advert
// requests with keywords, and the five advert kinds with their notifications.
//
// Like a real network's SDK it raises every notification and completion on its own worker thread, so
// a handler that touches the scene must hand over first:
//
//   ad->onAdFailedToLoad.add([self = rt::Ref<Controller>(this)](const rt::ads::AdError&) {
//       rt::ads::runOnMainThread([self] { if (self) self->Retry(); });
//   });
//
// Full-screen adverts are house adverts drawn by the renderer over the game (title, countdown, close);
// a rewarded one earns its reward only when the countdown has run out. Loads succeed, fail or take a
// number of frames as the host steers (see ad_network.h).
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/function.h"
#include "platform/sdk/ad_settings.h"
#include "platform/sdk/notification.h"

namespace rt::ads {

class AdNetwork;

struct InitStatus {
    bool ready = true;
};
struct AdError {
    int code = 0;
    std::string message;
};
struct Reward {
    std::string type;
    double amount = 0;
};
// A paid event: the value earned in millionths of the currency.
struct AdValue {
    long long valueMicros = 0;
    std::string currencyCode;
};
enum class AdSize { Banner }; // the standard 320 × 50 banner
enum class AdPosition { Top, Bottom };
enum class ScreenOrientation { Portrait, Landscape };

// Starts the stand-in; `onComplete` is called once, on the worker thread, at the next frame.
void initialize(rt::Function<void(const InitStatus&)> onComplete);
bool initialized();
// Pause the application while a full-screen advert covers it. Only iOS honours it; kept for the record.
void setPauseWhileCovered(bool pause);
bool pauseWhileCovered();
// Runs `fn` on the main thread at the next frame's hand-over point. Any thread.
void runOnMainThread(rt::Function<void()> fn);
// The settings of the build (empty when no stand-in is installed).
const AdSettings& settings();

class AdRequest {
public:
    class Builder {
    public:
        Builder& addKeyword(std::string keyword);
        AdRequest build() const;

    private:
        std::vector<std::string> keywords_;
    };
    const std::vector<std::string>& keywords() const { return keywords_; }

private:
    std::vector<std::string> keywords_;
};

// What every advert shares. Adverts are held by shared pointer, as the stand-in's worker may raise a
// notification of one after the game has let it go.
class Advert : public std::enable_shared_from_this<Advert> {
public:
    virtual ~Advert() = default;
    AdKind kind() const { return kind_; }
    const std::string& unitId() const { return unitId_; }
    // True from a successful load until the advert is shown or destroyed.
    bool isLoaded() const { return loaded_.load(); }
    bool isDestroyed() const { return destroyed_.load(); }
    // The keywords of the last request it was loaded with.
    std::vector<std::string> lastKeywords() const;

protected:
    Advert(AdKind kind, std::string unitId);
    void load(const AdRequest& request);
    void showAd();
    void destroyAd();

private:
    friend class AdNetwork;
    // Raised by the network on its worker thread.
    virtual void loaded() = 0;
    virtual void failedToLoad(const AdError& error) = 0;
    virtual void opened() = 0;
    virtual void failedToShow(const AdError& error) = 0;
    virtual void closed() = 0;
    virtual void earned(const Reward& reward) { (void)reward; }

    AdKind kind_;
    std::string unitId_;
    std::weak_ptr<AdNetwork> network_;
    std::atomic<bool> loaded_{false};
    std::atomic<bool> destroyed_{false};
    mutable std::mutex keywordsMutex_;
    std::vector<std::string> keywords_;
};

class BannerView : public Advert {
public:
    static std::shared_ptr<BannerView> create(std::string unitId, AdSize size, AdPosition position);
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    void loadAd(const AdRequest& request) { load(request); }
    void destroy() { destroyAd(); }

    Notification<> onAdLoaded;
    Notification<AdError> onAdFailedToLoad;
    Notification<> onAdOpening;
    Notification<> onAdClosed;

private:
    BannerView(std::string unitId, AdSize size, AdPosition position);
    void loaded() override { onAdLoaded.raise(); }
    void failedToLoad(const AdError& e) override { onAdFailedToLoad.raise(e); }
    void opened() override { onAdOpening.raise(); }
    void failedToShow(const AdError&) override {}
    void closed() override { onAdClosed.raise(); }
    AdSize size_;
    AdPosition position_;
};

class InterstitialAd : public Advert {
public:
    static std::shared_ptr<InterstitialAd> create(std::string unitId);
    void loadAd(const AdRequest& request) { load(request); }
    void show() { showAd(); }
    void destroy() { destroyAd(); }

    Notification<> onAdLoaded;
    Notification<AdError> onAdFailedToLoad;
    Notification<> onAdOpening;
    Notification<> onAdClosed;

private:
    explicit InterstitialAd(std::string unitId) : Advert(AdKind::Interstitial, std::move(unitId)) {}
    void loaded() override { onAdLoaded.raise(); }
    void failedToLoad(const AdError& e) override { onAdFailedToLoad.raise(e); }
    void opened() override { onAdOpening.raise(); }
    void failedToShow(const AdError&) override {}
    void closed() override { onAdClosed.raise(); }
};

class RewardedAd : public Advert {
public:
    static std::shared_ptr<RewardedAd> create(std::string unitId);
    void loadAd(const AdRequest& request) { load(request); }
    void show() { showAd(); }
    void destroy() { destroyAd(); }

    Notification<> onAdLoaded;
    Notification<AdError> onAdFailedToLoad; // once per failed load
    Notification<> onAdOpening;
    Notification<AdError> onAdFailedToShow;
    Notification<> onAdClosed;
    Notification<Reward> onUserEarnedReward;

private:
    explicit RewardedAd(std::string unitId) : Advert(AdKind::Rewarded, std::move(unitId)) {}
    void loaded() override { onAdLoaded.raise(); }
    void failedToLoad(const AdError& e) override { onAdFailedToLoad.raise(e); }
    void opened() override { onAdOpening.raise(); }
    void failedToShow(const AdError& e) override { onAdFailedToShow.raise(e); }
    void closed() override { onAdClosed.raise(); }
    void earned(const Reward& r) override { onUserEarnedReward.raise(r); }
};

class RewardedInterstitialAd : public Advert {
public:
    // Reports the loaded advert, or null and the error, on the worker thread.
    using LoadCallback =
        rt::Function<void(std::shared_ptr<RewardedInterstitialAd> ad, const std::optional<AdError>& error)>;
    static void load(std::string unitId, const AdRequest& request, LoadCallback callback);
    // `onReward` is called on the worker thread when the countdown has run out.
    void show(rt::Function<void(const Reward&)> onReward);
    void destroy() { destroyAd(); }

    Notification<> onAdDidPresentFullScreenContent;
    Notification<> onAdDidDismissFullScreenContent;
    Notification<AdError> onAdFailedToPresentFullScreenContent;

private:
    RewardedInterstitialAd(std::string unitId, LoadCallback callback);
    void loaded() override;
    void failedToLoad(const AdError& e) override;
    void opened() override { onAdDidPresentFullScreenContent.raise(); }
    void failedToShow(const AdError& e) override { onAdFailedToPresentFullScreenContent.raise(e); }
    void closed() override { onAdDidDismissFullScreenContent.raise(); }
    void earned(const Reward& r) override;
    LoadCallback loadCallback_;
    rt::Function<void(const Reward&)> onReward_;
    std::mutex mutex_;
};

class AppOpenAd : public Advert {
public:
    using LoadCallback =
        rt::Function<void(std::shared_ptr<AppOpenAd> ad, const std::optional<AdError>& error)>;
    static void load(std::string unitId, ScreenOrientation orientation, const AdRequest& request,
                     LoadCallback callback);
    ScreenOrientation orientation() const { return orientation_; }
    void show() { showAd(); }
    void destroy() { destroyAd(); }

    Notification<> onAdDidDismissFullScreenContent;
    Notification<AdError> onAdFailedToPresentFullScreenContent;
    Notification<> onAdDidPresentFullScreenContent;
    Notification<> onAdDidRecordImpression;
    Notification<AdValue> onAdPaid;

private:
    AppOpenAd(std::string unitId, ScreenOrientation orientation, LoadCallback callback);
    void loaded() override;
    void failedToLoad(const AdError& e) override;
    void opened() override;
    void failedToShow(const AdError& e) override { onAdFailedToPresentFullScreenContent.raise(e); }
    void closed() override { onAdDidDismissFullScreenContent.raise(); }
    ScreenOrientation orientation_;
    LoadCallback loadCallback_;
};

} // namespace rt::ads
