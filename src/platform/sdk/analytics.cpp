/*
 * Keeps a log of SDK events and completes initialisation one step later than it is asked for. The
 * free functions look up the service owned by the current engine's AnalyticsSystem. There init()
 * only queues its completion, and frame(), driven by frameInput(), marks the service initialised
 * and runs the queue. Each step passes through record(), which writes to memory first and then to
 * the file.
 */
#include "platform/sdk/analytics.h"

#include "platform/core/log.h"
#include "platform/core/text_file.h"
#include "platform/prefs/prefs.h"

namespace rt::analytics {

namespace {

AnalyticsService* service(const char* what) {
    AnalyticsService* s = AnalyticsSystem::find();
    if (!s) logWarning(std::string("analytics: no analytics stand-in is installed; ") + what);
    return s;
}

} // namespace

bool isInitialized() {
    AnalyticsService* s = AnalyticsSystem::find();
    return s && s->initialized();
}

void init(rt::Function<void()> onInitComplete, rt::Function<void(bool)> onHideUnity) {
    if (AnalyticsService* s = service("initialisation never completes"))
        s->init(std::move(onInitComplete), std::move(onHideUnity));
}

void activateApp() {
    if (AnalyticsService* s = service("an activation is not reported")) s->activateApp();
}

AnalyticsService::AnalyticsService(std::string eventsPath) : eventsPath_(std::move(eventsPath)) {}

void AnalyticsService::init(rt::Function<void()> onInitComplete, rt::Function<void(bool)> onHideUnity) {
    ++initCalls_;
    record("init");
    // An empty callback leaves the one from an earlier init() in place.
    if (onHideUnity) onHideUnity_ = std::move(onHideUnity);
    // Queued even when empty, because a non-empty queue is what makes frame() complete the
    // initialisation.
    pendingInit_.push_back(std::move(onInitComplete));
}

void AnalyticsService::activateApp() {
    ++activations_;
    record("activate_app");
}

void AnalyticsService::openOverlay() {
    if (overlayOpen_) return;
    // Changed before the callback runs, so a handler that opens the overlay again returns at once.
    overlayOpen_ = true;
    record("overlay", ",\"shown\":true");
    if (onHideUnity_) onHideUnity_(false);
}

void AnalyticsService::closeOverlay() {
    if (!overlayOpen_) return;
    overlayOpen_ = false;
    record("overlay", ",\"shown\":false");
    if (onHideUnity_) onHideUnity_(true);
}

void AnalyticsService::frame() {
    if (pendingInit_.empty()) return;
    // Set before the completions run, so they already see isInitialized() as true. Two init()
    // calls before one frame give two "init" events but a single "initialized".
    initialized_ = true;
    record("initialized");
    // A completion that calls init again waits for the next frame.
    std::vector<rt::Function<void()>> done;
    done.swap(pendingInit_);
    for (auto& fn : done)
        if (fn) fn();
}

void AnalyticsService::record(const std::string& event, const std::string& extra) {
    Engine* e = Engine::current();
    long long frame = e ? e->time().frameCount : 0;
    // The extra text brings its own leading comma and nothing is escaped, so callers must pass
    // text that is valid inside JSON. Opening the overlay at frame 12 gives
    // {"event":"overlay","frame":12,"shown":true}.
    std::string line = "{\"event\":\"" + event + "\",\"frame\":" + std::to_string(frame) + extra + "}";
    events_.push_back(line);
    if (eventsPath_.empty() || writeFailed_) return;
    if (!appendLine(eventsPath_, line)) {
        // Said once: analytics are not worth a line per event.
        writeFailed_ = true;
        logWarning("analytics: cannot write " + eventsPath_ + "; events are kept in memory only");
    }
}

AnalyticsService* AnalyticsSystem::find() {
    Engine* e = Engine::current();
    AnalyticsSystem* system = e ? e->system<AnalyticsSystem>() : nullptr;
    return system ? &system->service() : nullptr;
}

void AnalyticsSystem::frameInput(World& world) {
    (void)world;
    try {
        service_.frame();
    } catch (const std::exception& ex) {
        logError(std::string("analytics: the completion callback failed: ") + ex.what());
    }
}

std::string defaultEventsPath() {
    std::string prefsPath = defaultPrefsPath();
    size_t slash = prefsPath.rfind('/');
    // The slash is kept: "/data/prefs.json" gives "/data/analytics.jsonl", and a path without a
    // slash gives the bare file name.
    return (slash == std::string::npos ? std::string() : prefsPath.substr(0, slash + 1)) + "analytics.jsonl";
}

void installAnalytics(Engine& engine, const std::string& eventsPath) {
    engine.addSystem(std::make_unique<AnalyticsSystem>(eventsPath));
}

} // namespace rt::analytics
