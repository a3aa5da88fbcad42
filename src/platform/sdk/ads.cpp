/*
 * Passes calls to the current AdNetwork; without one, most calls log a warning and the queries
 * return false or empty settings. Each advert is built by a factory, handed to the network by
 * adopted(), and from then on loads, shows and is destroyed through its own network_ pointer, not
 * through the current network. Results come back through the virtual functions such as loaded()
 * and earned(), which the network raises on its worker thread and which become callbacks or
 * notifications here.
 */
#include "platform/sdk/ads.h"

#include "platform/core/log.h"
#include "platform/sdk/ad_network.h"

namespace rt::ads {

namespace {

void noStandIn(const char* what) {
    logWarning(std::string("adverts: no advertising stand-in is installed; ") + what);
}

} // namespace

void initialize(rt::Function<void(const InitStatus&)> onComplete) {
    if (auto net = AdNetwork::current()) return net->initialize(std::move(onComplete));
    noStandIn("initialisation never completes");
}

bool initialized() {
    auto net = AdNetwork::current();
    return net && net->initialized();
}

void setPauseWhileCovered(bool pause) {
    if (auto net = AdNetwork::current()) net->setPauseWhileCovered(pause);
}

bool pauseWhileCovered() {
    auto net = AdNetwork::current();
    return net && net->pauseWhileCovered();
}

void runOnMainThread(rt::Function<void()> fn) {
    // Asked first, so a call made on a network's worker goes to that worker's network and never
    // depends on current().
    if (AdNetwork* worker = AdNetwork::ofThisWorker()) return worker->post(std::move(fn));
    if (auto net = AdNetwork::current()) return net->post(std::move(fn));
    noStandIn("a hand-over to the main thread is dropped");
}

const AdSettings& settings() {
    // Static because the function returns a reference, which must stay valid after the call.
    static const AdSettings none;
    auto net = AdNetwork::current();
    return net ? net->settings() : none;
}

AdRequest::Builder& AdRequest::Builder::addKeyword(std::string keyword) {
    keywords_.push_back(std::move(keyword));
    return *this;
}

AdRequest AdRequest::Builder::build() const {
    AdRequest r;
    // The keywords are copied, so the builder can go on adding words without changing a request
    // already built.
    r.keywords_ = keywords_;
    return r;
}

Advert::Advert(AdKind kind, std::string unitId) : kind_(kind), unitId_(std::move(unitId)) {}

std::vector<std::string> Advert::lastKeywords() const {
    // Returns a copy made under the lock, since load() may replace the list from another thread.
    std::lock_guard<std::mutex> lock(keywordsMutex_);
    return keywords_;
}

void Advert::load(const AdRequest& request) {
    {
        // Recorded before the network is looked up, so lastKeywords() reports this request even
        // when the load is dropped. The lock ends before requestLoad(), because the mutex is not
        // recursive and a call to lastKeywords() from there would deadlock.
        std::lock_guard<std::mutex> lock(keywordsMutex_);
        keywords_ = request.keywords();
    }
    // The locked pointer keeps the network alive until the request has been handed over.
    auto net = network_.lock();
    if (!net) return noStandIn(("\"" + unitId_ + "\" is not loaded").c_str());
    net->requestLoad(shared_from_this(), request);
}

void Advert::showAd() {
    auto net = network_.lock();
    if (!net) return noStandIn(("\"" + unitId_ + "\" is not shown").c_str());
    net->show(shared_from_this());
}

void Advert::destroyAd() {
    // Both flags change before the network is told, and also when it is already gone.
    destroyed_ = true;
    loaded_ = false;
    if (auto net = network_.lock()) net->destroy(shared_from_this());
}

namespace {

template <class T> std::shared_ptr<T> adopted(std::shared_ptr<T> ad) {
    // The advert is already held by a shared pointer here, which shared_from_this() needs.
    if (auto net = AdNetwork::current()) net->adopt(*ad);
    return ad;
}

} // namespace

BannerView::BannerView(std::string unitId, AdSize size, AdPosition position)
    : Advert(AdKind::Banner, std::move(unitId)), size_(size), position_(position) {}

std::shared_ptr<BannerView> BannerView::create(std::string unitId, AdSize size, AdPosition position) {
    // Uses new because the constructor is private and std::make_shared could not reach it.
    return adopted(std::shared_ptr<BannerView>(new BannerView(std::move(unitId), size, position)));
}

std::shared_ptr<InterstitialAd> InterstitialAd::create(std::string unitId) {
    return adopted(std::shared_ptr<InterstitialAd>(new InterstitialAd(std::move(unitId))));
}

std::shared_ptr<RewardedAd> RewardedAd::create(std::string unitId) {
    return adopted(std::shared_ptr<RewardedAd>(new RewardedAd(std::move(unitId))));
}

RewardedInterstitialAd::RewardedInterstitialAd(std::string unitId, LoadCallback callback)
    : Advert(AdKind::RewardedInterstitial, std::move(unitId)), loadCallback_(std::move(callback)) {}

void RewardedInterstitialAd::load(std::string unitId, const AdRequest& request, LoadCallback callback) {
    // The caller gets the advert only through the callback. With no network installed the load
    // logs a warning, the callback never runs and the advert is freed on return.
    auto ad = adopted(std::shared_ptr<RewardedInterstitialAd>(
        new RewardedInterstitialAd(std::move(unitId), std::move(callback))));
    // Qualified because the static load() of this class hides the inherited one.
    ad->Advert::load(request);
}

void RewardedInterstitialAd::show(rt::Function<void(const Reward&)> onReward) {
    {
        // Stored before showAd(), so a reward raised at once from the worker finds its handler. A
        // later show() replaces it.
        std::lock_guard<std::mutex> lock(mutex_);
        onReward_ = std::move(onReward);
    }
    showAd();
}

void RewardedInterstitialAd::loaded() {
    if (loadCallback_)
        loadCallback_(std::static_pointer_cast<RewardedInterstitialAd>(shared_from_this()), std::nullopt);
}

void RewardedInterstitialAd::failedToLoad(const AdError& e) {
    if (loadCallback_) loadCallback_(nullptr, e);
}

void RewardedInterstitialAd::earned(const Reward& r) {
    rt::Function<void(const Reward&)> onReward;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Copied under the lock and called outside it, so the handler may call show() again
        // without deadlock.
        onReward = onReward_;
    }
    if (onReward) onReward(r);
}

AppOpenAd::AppOpenAd(std::string unitId, ScreenOrientation orientation, LoadCallback callback)
    : Advert(AdKind::AppOpen, std::move(unitId)), orientation_(orientation),
      loadCallback_(std::move(callback)) {}

void AppOpenAd::load(std::string unitId, ScreenOrientation orientation, const AdRequest& request,
                     LoadCallback callback) {
    auto ad = adopted(
        std::shared_ptr<AppOpenAd>(new AppOpenAd(std::move(unitId), orientation, std::move(callback))));
    ad->Advert::load(request);
}

void AppOpenAd::loaded() {
    if (loadCallback_) loadCallback_(std::static_pointer_cast<AppOpenAd>(shared_from_this()), std::nullopt);
}

void AppOpenAd::failedToLoad(const AdError& e) {
    if (loadCallback_) loadCallback_(nullptr, e);
}

void AppOpenAd::opened() {
    // Handlers see the presentation first, then the impression, then the payment, all on the
    // raising thread.
    onAdDidPresentFullScreenContent.raise();
    onAdDidRecordImpression.raise();
    // House adverts earn nothing.
    onAdPaid.raise(AdValue{0, "USD"});
}

} // namespace rt::ads
