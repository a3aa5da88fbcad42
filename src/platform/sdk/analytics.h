// The analytics and social stand-in: initialisation with a completion callback and a callback told
// whether the game is shown (true) or hidden (false) behind the SDK's own screens, and the report of an
// application activation. Events go as JSON lines to a file in the game's data directory. Its state
// lives as long as the engine, so it stays initialised across scene loads. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/function.h"

namespace rt::analytics {

bool isInitialized();
// Completes at the next frame: the SDK is then initialised and `onInitComplete` runs. `onHideUnity`
// is kept and told of every open and close of the SDK's overlay.
void init(rt::Function<void()> onInitComplete, rt::Function<void(bool isGameShown)> onHideUnity);
void activateApp();

class AnalyticsService {
public:
    // `eventsPath` empty: events are kept only in memory.
    explicit AnalyticsService(std::string eventsPath);

    bool initialized() const { return initialized_; }
    void init(rt::Function<void()> onInitComplete, rt::Function<void(bool)> onHideUnity);
    void activateApp();
    // The SDK's own screens cover the game (open) or leave it (close); the game is told through the
    // visibility callback. Opening twice is one opening.
    void openOverlay();
    void closeOverlay();
    bool overlayOpen() const { return overlayOpen_; }
    // Completes a pending initialisation; called at the frame's hand-over point.
    void frame();

    // Every event written, one JSON object per line, oldest first.
    const std::vector<std::string>& events() const { return events_; }
    int activations() const { return activations_; }
    int initCalls() const { return initCalls_; }

private:
    void record(const std::string& event, const std::string& extra = "");

    std::string eventsPath_;
    bool initialized_ = false;
    bool overlayOpen_ = false;
    int activations_ = 0;
    int initCalls_ = 0;
    std::vector<rt::Function<void()>> pendingInit_;
    rt::Function<void(bool)> onHideUnity_;
    std::vector<std::string> events_;
    bool writeFailed_ = false;
};

class AnalyticsSystem : public EngineSystem {
public:
    explicit AnalyticsSystem(std::string eventsPath) : service_(std::move(eventsPath)) {}
    static AnalyticsService* find();
    AnalyticsService& service() { return service_; }
    void frameInput(World& world) override;

private:
    AnalyticsService service_;
};

// The events file beside the preference file: $XDG_DATA_HOME/runtoss/analytics.jsonl and so on.
std::string defaultEventsPath();

void installAnalytics(Engine& engine, const std::string& eventsPath);

} // namespace rt::analytics
