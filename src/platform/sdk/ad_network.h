// The advertising stand-in's network: loads that succeed, fail or take frames as the host steers, the
// house-advert overlay the renderer draws, the worker thread that raises notifications, and the
// main-thread hand-over. One network per engine, driven by AdsSystem at the frame's input point.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/function.h"
#include "platform/sdk/ads.h"
#include "platform/sdk/main_thread_queue.h"

// The browser build is single-threaded: it runs without shared memory or Web Workers, so the page
// needs no cross-origin isolation and loads no thread runtime. There the worker's jobs run on the main
// thread, in the order given, at the frame's hand-over point (waitIdle), outside the network's lock,
// as the worker would run them. The desktop and headless builds keep the real worker thread.
#if defined(__EMSCRIPTEN__)
#define RUNTOSS_ADS_WORKER_THREAD 0
#else
#define RUNTOSS_ADS_WORKER_THREAD 1
#include <condition_variable>
#include <thread>
#endif

namespace rt::ads {

// How loads of one kind end: at the next frame (Fill), with a failure at the next frame (Fail), or
// after `frames` frames.
struct FillMode {
    enum Kind { Fill, Fail, Delay } kind = Fill;
    int frames = 0;
};

// The house advert covering the game, for the renderer and the hosts' close button.
struct Overlay {
    AdKind kind = AdKind::Interstitial;
    std::string title;
    float secondsLeft = 0; // the countdown; 0 once it has run out
    bool rewardEarned = false;
};

// How a full-screen advert shown by a presenter ended: seen to its end, seen with its reward earned,
// closed early, or never shown.
enum class PresentedOutcome { Shown, Rewarded, Skipped, Failed };

// Shows full-screen adverts in the house overlay's place (a web portal's own SDK, for instance).
// `done` must be called once, on the main thread, when the advert has gone; it may be called at once.
using Presenter = rt::Function<void(AdKind kind, rt::Function<void(PresentedOutcome)> done)>;

struct BannerState {
    std::string title;
    AdPosition position = AdPosition::Bottom;
};

// Where a banner stands on a screen's canvas: across its top or bottom edge, clear of the insets there.
Rect bannerRect(AdPosition position, const Screen& screen);

struct KindCounts {
    bool loaded = false; // the latest advert of the kind has loaded and is not used up
    int loads = 0;
    int failures = 0;
    int shows = 0;
};

class AdNetwork : public std::enable_shared_from_this<AdNetwork> {
public:
    // With `simulatedViewer` nobody taps close: a viewer closes each overlay when its countdown ends,
    // or at once for a kind set to skip.
    AdNetwork(AdSettings settings, bool simulatedViewer);
    ~AdNetwork();
    // Raises what is queued, then ends the worker thread; nothing is raised afterwards. The engine's
    // advert system calls it before it lets go of the network, so the worker never holds the last
    // reference (its handlers lock the network while they run).
    void stop();
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    // The running engine's network, or null when none is installed.
    static std::shared_ptr<AdNetwork> current();
    // While a network's worker job runs (on its worker thread), that network; elsewhere null.
    static AdNetwork* ofThisWorker();

    const AdSettings& settings() const { return settings_; }

    // Host and driver steering (main thread).
    void setMode(AdKind kind, FillMode mode);
    void setViewerSkips(AdKind kind, bool skips);
    std::optional<Overlay> overlay() const;
    std::optional<BannerState> banner() const;
    // The close button of the overlay; closing a rewarded advert before its countdown ends earns nothing.
    void closeOverlay();
    // A tap on the banner opens the house page, which closes again at once.
    void tapBanner();
    KindCounts counts(AdKind kind) const;
    // From now on full-screen adverts are shown by `presenter` (null: the house overlay again). Loads
    // still fill as the modes say; whether there is an advert to show is the presenter's to answer.
    void setPresenter(Presenter presenter);
    // A presenter's advert is on screen: the host runs no game step and keeps the sound off meanwhile.
    bool presenting() const;

    // The frame's hand-over point (main thread): due loads end, the overlay counts down, the worker
    // raises what that caused, then the hand-over queue runs.
    void frame(float unscaledSeconds);

    // Used by the facade and the adverts (any thread).
    void initialize(rt::Function<void(const InitStatus&)> onComplete);
    bool initialized() const;
    void setPauseWhileCovered(bool pause);
    bool pauseWhileCovered() const;
    void post(rt::Function<void()> fn) { mainThread_.post(std::move(fn)); }
    void requestLoad(const std::shared_ptr<Advert>& ad, const AdRequest& request);
    void show(const std::shared_ptr<Advert>& ad);
    void destroy(const std::shared_ptr<Advert>& ad);
    void adopt(Advert& ad);

    // Blocks until the worker has raised everything given to it (single-threaded: raises it here).
    void waitIdle();

private:
    struct PendingLoad {
        std::shared_ptr<Advert> ad;
        bool fails = false;
        int framesLeft = 0;
    };
    struct Showing {
        std::shared_ptr<Advert> ad;
        Overlay overlay;
        bool countdownDone = false;
        bool skip = false;
        bool presented = false; // on screen through the presenter, not the overlay
    };
    void onWorker(rt::Function<void()> job);
    // Runs one worker job as this network's worker, containing a failing handler.
    void runJob(rt::Function<void()>& job);
#if RUNTOSS_ADS_WORKER_THREAD
    void workerLoop();
#else
    void runQueuedJobs();
#endif
    // Takes the overlay down and raises its close (and a reward due after the close). Holds mutex_.
    void closeShowing();
    // The presenter's answer for `ad`; ignored unless `ad` is still the advert on screen.
    void presented(const std::shared_ptr<Advert>& ad, PresentedOutcome outcome);
    Reward reward() const { return Reward{settings_.rewardType, settings_.rewardAmount}; }
    KindCounts& countsOf(AdKind kind) { return counts_[kind]; }

    AdSettings settings_;
    bool simulatedViewer_;

    mutable std::mutex mutex_;
    std::map<AdKind, FillMode> modes_;
    std::map<AdKind, bool> skips_;
    std::map<AdKind, KindCounts> counts_;
    std::map<AdKind, std::weak_ptr<Advert>> latest_;
    std::vector<PendingLoad> pending_;
    std::vector<rt::Function<void(const InitStatus&)>> initWaiting_;
    bool initialized_ = false;
    bool pauseWhileCovered_ = false;
    std::optional<Showing> showing_;
    std::weak_ptr<Advert> banner_;
    Presenter presenter_;

    MainThreadQueue mainThread_;

    // A vector, not a deque: the queue holds a job or two, and a deque's block bookkeeping costs the
    // browser build kilobytes of code.
    std::vector<rt::Function<void()>> jobs_;
    bool stopping_ = false;
#if RUNTOSS_ADS_WORKER_THREAD
    bool workerBusy_ = false;
    std::mutex workerMutex_;
    std::condition_variable workerWake_;
    std::condition_variable workerIdle_;
    std::thread worker_;
#endif
};

// Runs the network's frame at the engine's input point.
class AdsSystem : public EngineSystem {
public:
    explicit AdsSystem(std::shared_ptr<AdNetwork> network) : network_(std::move(network)) {}
    ~AdsSystem() override { network_->stop(); }
    AdsSystem(const AdsSystem&) = delete;
    AdsSystem& operator=(const AdsSystem&) = delete;
    AdNetwork& network() { return *network_; }
    const std::shared_ptr<AdNetwork>& shared() const { return network_; }
    void frameInput(World& world) override;

private:
    std::shared_ptr<AdNetwork> network_;
};

struct AdsOptions {
    std::string settingsPath;    // content/settings/ads.json; empty: no units, every load fails
    bool simulatedViewer = true; // headless: a viewer closes adverts; a window: the player taps close
};

// Installs the advertising stand-in into `engine`.
void installAds(Engine& engine, const AdsOptions& options);

} // namespace rt::ads
