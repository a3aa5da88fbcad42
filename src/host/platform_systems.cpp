/*
 * Adds each system to the engine in a fixed sequence, with the options deciding whether taps are
 * installed and what audio, adverts and analytics are given.
 */
#include "host/platform_systems.h"

#include "content/scene_loader.h"
#include "platform/audio/audio_system.h"
#include "platform/physics/physics.h"
#include "platform/sdk/ad_network.h"
#include "platform/sdk/analytics.h"
#include "platform/ui/fade.h"
#include "platform/ui/ui_input.h"

namespace rt::host {

void installPlatformSystems(Engine& engine, const GameOptions& options) {
    installPhysics(engine);
    ui::installTweens(engine);
    if (options.touchPresses) ui::installTaps(engine);
    installAudio(engine, options.audioDevice);
    // An empty contentDir means the default folder; the advert settings' path is built on the
    // result.
    std::string dir = options.contentDir.empty() ? content::defaultContentDir() : options.contentDir;
    ads::installAds(engine, ads::AdsOptions{dir + "/settings/ads.json", options.simulatedAdViewer});
    analytics::installAnalytics(engine, options.analyticsEventsPath);
}

} // namespace rt::host
