/*
 * Turns advert requests into notifications in two stages: calls from the game or host change state
 * under `mutex_`, and queued jobs then tell the adverts' handlers. Jobs run on the worker thread,
 * or inside `waitIdle` where there is none, and the runner does not hold `mutex_`, so a handler
 * may call back into the network. `showing_` holds the one full-screen advert of the moment,
 * whether the overlay or a presenter shows it. `frame` moves loads and the countdown on, waits for
 * the jobs, then drains the main-thread queue.
 */
#include "platform/sdk/ad_network.h"

#include <algorithm>

#include "platform/core/log.h"

namespace rt::ads {

Rect bannerRect(AdPosition position, const Screen& screen) {
    constexpr float kBannerHeight = 150;
    Rect c = screen.canvas(), safe = screen.safeArea();
    // Canvas y grows upwards, so a top banner hangs from the safe area's upper edge: with `safe.y`
    // 100 and height 1700 it starts at 100 + 1700 - 150 = 1650, a bottom one at 100.
    float y = position == AdPosition::Top ? safe.y + safe.height - kBannerHeight : safe.y;
    return {c.x, y, c.width, kBannerHeight};
}

namespace {

bool rewards(AdKind kind) { return kind == AdKind::Rewarded || kind == AdKind::RewardedInterstitial; }

// The error codes a network reports for a load with nothing to show and for a show that cannot happen.
constexpr int kNoFill = 3;
constexpr int kNotReady = 1;

// The network whose worker job is running on this thread. Its notifications must find their own
// network without reading the engine, which the main thread may be taking down at that moment.
thread_local AdNetwork* workerOf = nullptr;
} // namespace

AdNetwork::AdNetwork(AdSettings settings, bool simulatedViewer)
    : settings_(std::move(settings)), simulatedViewer_(simulatedViewer) {
#if RUNTOSS_ADS_WORKER_THREAD
    // Started in the body, once every member the loop uses has been constructed.
    worker_ = std::thread([this] { workerLoop(); });
#endif
}

// Repeats the stop `AdsSystem` has usually made already; a second call finds no joinable thread,
// or `stopping_` set, and returns.
AdNetwork::~AdNetwork() { stop(); }

void AdNetwork::runJob(rt::Function<void()>& job) {
    // Saved and restored because without a worker thread a handler that calls `waitIdle` runs
    // further jobs inside this one.
    AdNetwork* outer = workerOf;
    workerOf = this;
    try {
        job();
    } catch (const std::exception& e) {
        logError(std::string("adverts: a notification handler failed: ") + e.what());
    }
    // Releases what the job captured, perhaps the last reference to an advert, while `workerOf` is
    // still set and before the worker counts as idle.
    job = nullptr;
    workerOf = outer;
}

#if RUNTOSS_ADS_WORKER_THREAD

void AdNetwork::stop() {
    {
        std::lock_guard<std::mutex> lock(workerMutex_);
        // Set under the lock so the change cannot fall between the worker's test of its wait
        // condition and its going to sleep, which would lose the wake-up.
        stopping_ = true;
    }
    workerWake_.notify_all();
    if (!worker_.joinable()) return;
    // A thread cannot wait for itself; the engine stops the worker from the main thread first, so
    // this is only a last resort.
    if (worker_.get_id() == std::this_thread::get_id())
        worker_.detach();
    else
        worker_.join();
}

void AdNetwork::onWorker(rt::Function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(workerMutex_);
        jobs_.push_back(std::move(job));
    }
    workerWake_.notify_one();
}

void AdNetwork::waitIdle() {
    std::unique_lock<std::mutex> lock(workerMutex_);
    // Both tests are needed: the worker takes a job off the list before running it, so the list
    // can be empty while a handler is still at work.
    workerIdle_.wait(lock, [this] { return jobs_.empty() && !workerBusy_; });
}

void AdNetwork::workerLoop() {
    std::unique_lock<std::mutex> lock(workerMutex_);
    for (;;) {
        workerWake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // Reached with an empty list only when stopping, so jobs queued before the stop are still
        // raised first.
        if (jobs_.empty()) return;
        rt::Function<void()> job = std::move(jobs_.front());
        jobs_.erase(jobs_.begin());
        workerBusy_ = true;
        // Unlocked while the handler runs, so that it and other threads can queue more jobs
        // meanwhile.
        lock.unlock();
        runJob(job);
        lock.lock();
        workerBusy_ = false;
        if (jobs_.empty()) workerIdle_.notify_all();
    }
}

#else

void AdNetwork::stop() {
    if (stopping_) return;
    // Runs before `stopping_` is set, because `onWorker` drops jobs from then on and those queued
    // by these handlers would be lost.
    runQueuedJobs();
    stopping_ = true;
}

void AdNetwork::onWorker(rt::Function<void()> job) {
    if (!stopping_) jobs_.push_back(std::move(job));
}

void AdNetwork::waitIdle() { runQueuedJobs(); }

// A job may queue more; they run in this same pass, as the worker runs them before it goes idle.
void AdNetwork::runQueuedJobs() {
    while (!jobs_.empty()) {
        rt::Function<void()> job = std::move(jobs_.front());
        jobs_.erase(jobs_.begin());
        runJob(job);
    }
}

#endif

AdNetwork* AdNetwork::ofThisWorker() { return workerOf; }

std::shared_ptr<AdNetwork> AdNetwork::current() {
    // On a worker the answer comes from the thread's own marker and leaves the engine alone; the
    // lock gives null if the last owner has already gone.
    if (workerOf) return workerOf->weak_from_this().lock();
    Engine* e = Engine::current();
    AdsSystem* system = e ? e->system<AdsSystem>() : nullptr;
    return system ? system->shared() : nullptr;
}

void AdNetwork::setMode(AdKind kind, FillMode mode) {
    std::lock_guard<std::mutex> lock(mutex_);
    modes_[kind] = mode;
}

void AdNetwork::setViewerSkips(AdKind kind, bool skips) {
    std::lock_guard<std::mutex> lock(mutex_);
    skips_[kind] = skips;
}

std::optional<Overlay> AdNetwork::overlay() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // An advert shown by a presenter has no overlay to draw, although it still occupies
    // `showing_`.
    if (!showing_ || showing_->presented) return std::nullopt;
    return showing_->overlay;
}

std::optional<BannerState> AdNetwork::banner() const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto ad = banner_.lock();
    if (!ad || ad->isDestroyed() || !ad->isLoaded()) return std::nullopt;
    auto* view = dynamic_cast<BannerView*>(ad.get());
    return BannerState{settings_.title(AdKind::Banner), view ? view->position() : AdPosition::Bottom};
}

void AdNetwork::closeOverlay() {
    std::lock_guard<std::mutex> lock(mutex_);
    // A presenter's advert is left alone here; it ends through the presenter's own answer.
    if (showing_ && !showing_->presented) closeShowing();
}

void AdNetwork::setPresenter(Presenter presenter) {
    std::lock_guard<std::mutex> lock(mutex_);
    presenter_ = std::move(presenter);
}

bool AdNetwork::presenting() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return showing_ && showing_->presented;
}

void AdNetwork::presented(const std::shared_ptr<Advert>& ad, PresentedOutcome outcome) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The first answer empties `showing_`, so a repeated one, or one for an advert destroyed
    // meanwhile, stops here.
    if (!showing_ || !showing_->presented || showing_->ad != ad) return;
    switch (outcome) {
    case PresentedOutcome::Failed:
        showing_.reset();
        // A failed show raises no close, and the advert stays used up because `show` has already
        // cleared its loaded flag.
        onWorker([ad] { ad->failedToShow(AdError{kNotReady, "the advert could not be shown"}); });
        return;
    case PresentedOutcome::Rewarded:
        // Stands in for a finished countdown, so that `closeShowing` pays the reward after the
        // close when the settings ask for that order.
        showing_->countdownDone = rewards(ad->kind());
        if (showing_->countdownDone && settings_.rewardBeforeClose)
            onWorker([ad, r = reward()] { ad->earned(r); });
        break;
    case PresentedOutcome::Shown:
    case PresentedOutcome::Skipped:
        break;
    }
    closeShowing();
}

void AdNetwork::tapBanner() {
    std::lock_guard<std::mutex> lock(mutex_);
    auto ad = banner_.lock();
    if (!ad || ad->isDestroyed() || !ad->isLoaded()) return;
    onWorker([ad] { ad->opened(); });
    onWorker([ad] { ad->closed(); });
}

KindCounts AdNetwork::counts(AdKind kind) const {
    std::lock_guard<std::mutex> lock(mutex_);
    KindCounts c;
    if (auto it = counts_.find(kind); it != counts_.end()) c = it->second;
    auto latest = latest_.find(kind);
    auto ad = latest == latest_.end() ? nullptr : latest->second.lock();
    // Worked out afresh from the latest advert rather than stored, so showing it or letting go of
    // it turns this false.
    c.loaded = ad && ad->isLoaded();
    return c;
}

void AdNetwork::initialize(rt::Function<void(const InitStatus&)> onComplete) {
    std::lock_guard<std::mutex> lock(mutex_);
    initWaiting_.push_back(std::move(onComplete));
}

bool AdNetwork::initialized() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return initialized_;
}

void AdNetwork::setPauseWhileCovered(bool pause) {
    std::lock_guard<std::mutex> lock(mutex_);
    pauseWhileCovered_ = pause;
}

bool AdNetwork::pauseWhileCovered() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pauseWhileCovered_;
}

// Needs the network to be owned by a `shared_ptr` already, as `installAds` arranges; the advert
// gets only a weak link, so it does not keep the network alive.
void AdNetwork::adopt(Advert& ad) { ad.network_ = weak_from_this(); }

void AdNetwork::requestLoad(const std::shared_ptr<Advert>& ad, const AdRequest& request) {
    (void)request;
    std::lock_guard<std::mutex> lock(mutex_);
    if (ad->isDestroyed()) return;
    ad->loaded_ = false;
    ++countsOf(ad->kind()).loads;
    latest_[ad->kind()] = ad;
    FillMode mode = modes_[ad->kind()];
    // The mode is read now, so a later `setMode` leaves this load as it is. An empty unit
    // identifier fails in any mode, after the delay if there is one.
    PendingLoad load{ad, mode.kind == FillMode::Fail || ad->unitId().empty(),
                     mode.kind == FillMode::Delay ? std::max(0, mode.frames) : 0};
    pending_.push_back(std::move(load));
}

void AdNetwork::show(const std::shared_ptr<Advert>& ad) {
    Presenter presenter;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (ad->kind() == AdKind::Banner) return;
        if (ad->isDestroyed() || !ad->isLoaded() || showing_) {
            // This wording is chosen by `showing_` first, so an unloaded advert also reports the
            // other one while that is on screen.
            AdError e{kNotReady, showing_ ? "another advert is on screen" : "the advert is not loaded"};
            onWorker([ad, e] { ad->failedToShow(e); });
            return;
        }
        // A load is good for one show; the advert must be requested again before the next.
        ad->loaded_ = false;
        ++countsOf(ad->kind()).shows;
        Showing s;
        s.ad = ad;
        s.overlay = Overlay{ad->kind(), settings_.title(ad->kind()), settings_.countdown(ad->kind()), false};
        auto skip = skips_.find(ad->kind());
        s.skip = skip != skips_.end() && skip->second;
        // Fixed for this showing, so replacing the presenter midway does not change who has to end
        // it.
        s.presented = static_cast<bool>(presenter_);
        presenter = presenter_;
        showing_ = std::move(s);
        onWorker([ad] { ad->opened(); });
    }
    // Outside the lock: a presenter may answer at once.
    if (presenter)
        presenter(ad->kind(), [self = weak_from_this(), ad](PresentedOutcome outcome) {
            // Held weakly, so an answer that arrives after the network has gone does nothing.
            if (auto network = self.lock()) network->presented(ad, outcome);
        });
}

void AdNetwork::destroy(const std::shared_ptr<Advert>& ad) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A destroyed advert's overlay goes without a close notification: the game let go of it.
    if (showing_ && showing_->ad == ad) showing_.reset();
    if (banner_.lock() == ad) banner_.reset();
}

void AdNetwork::closeShowing() {
    if (!showing_) return;
    // Moved out before the reset, since the advert is still needed for the notifications below.
    Showing s = std::move(*showing_);
    showing_.reset();
    auto ad = s.ad;
    onWorker([ad] { ad->closed(); });
    // Without a finished countdown there is no reward. With `rewardBeforeClose` set it was queued
    // earlier, so paying here as well would give it twice.
    if (rewards(ad->kind()) && s.countdownDone && !settings_.rewardBeforeClose)
        onWorker([ad, r = reward()] { ad->earned(r); });
}

void AdNetwork::frame(float unscaledSeconds) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!initWaiting_.empty()) {
            // Set before the callbacks are queued, so each of them already sees the network as
            // initialized.
            initialized_ = true;
            for (auto& done : initWaiting_)
                onWorker([done = std::move(done)] {
                    if (done) done(InitStatus{});
                });
            initWaiting_.clear();
        }

        std::vector<PendingLoad> waiting;
        for (PendingLoad& p : pending_) {
            if (p.ad->isDestroyed()) continue;
            // A delay of 2 goes 2 to 1 in the first frame and 1 to 0 in the second, and the load
            // ends in the third.
            if (p.framesLeft > 0) {
                --p.framesLeft;
                waiting.push_back(std::move(p));
                continue;
            }
            auto ad = p.ad;
            if (p.fails) {
                ++countsOf(ad->kind()).failures;
                AdError e{kNoFill, ad->unitId().empty() ? "no unit identifier is set" : "no fill"};
                onWorker([ad, e] { ad->failedToLoad(e); });
            } else {
                ad->loaded_ = true;
                if (ad->kind() == AdKind::Banner) banner_ = ad;
                onWorker([ad] { ad->loaded(); });
            }
        }
        pending_ = std::move(waiting);

        if (showing_ && !showing_->presented) {
            Showing& s = *showing_;
            // Counts real seconds, so a game that scales its time to zero does not hold the advert
            // up.
            s.overlay.secondsLeft = std::max(0.0f, s.overlay.secondsLeft - unscaledSeconds);
            if (!s.countdownDone && s.overlay.secondsLeft <= 0) {
                // Marks the end once; later frames skip this block, so a reward is not queued
                // again while the overlay waits for its close button.
                s.countdownDone = true;
                if (rewards(s.ad->kind()) && settings_.rewardBeforeClose) {
                    s.overlay.rewardEarned = true;
                    onWorker([ad = s.ad, r = reward()] { ad->earned(r); });
                }
            }
            // Comes after the countdown step so that a reward due before the close is queued
            // first. A skipping viewer closes in the first frame, usually with the countdown
            // unfinished and so no reward.
            if (simulatedViewer_ && (s.skip || s.countdownDone)) closeShowing();
        }
    }
    // What the worker raises now may hand over to the main thread; waiting for it makes every frame
    // see the same notifications whatever the threads' timing.
    waitIdle();
    mainThread_.drain();
}

void AdsSystem::frameInput(World& world) {
    (void)world;
    Engine* e = Engine::current();
    // Without a current engine the step is zero: loads and notifications still proceed, but the
    // countdown stands still.
    network_->frame(e ? e->time().unscaledDeltaTime : 0.0f);
}

void installAds(Engine& engine, const AdsOptions& options) {
    AdSettings settings;
    if (options.settingsPath.empty())
        logWarning("adverts: no settings file; no advert will load");
    else
        settings = loadAdSettings(options.settingsPath);
    engine.addSystem(std::make_unique<AdsSystem>(
        std::make_shared<AdNetwork>(std::move(settings), options.simulatedViewer)));
}

} // namespace rt::ads
