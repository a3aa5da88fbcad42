/*
 * Builds an engine in a fixed order: screen and random seed, then scenes and platform systems, and
 * the opening scene last, once it is known to be registered.
 */
#include "host/game_setup.h"

#include "content/scene_loader.h"
#include "host/platform_systems.h"
#include "platform/core/log.h"

namespace rt::host {

std::unique_ptr<Engine> makeGameEngine(const GameOptions& options) {
    auto engine = std::make_unique<Engine>();
    engine->setScreen(options.screen);
    engine->random().seed(options.seed);
    std::string dir = options.contentDir.empty() ? content::defaultContentDir() : options.contentDir;
    std::string first = options.firstScene.empty() ? kLoadingScene : options.firstScene;
    content::registerScenes(*engine, dir, first);
    installPlatformSystems(*engine, options);
    // Returning null also destroys the engine built so far, systems included.
    if (!engine->hasScene(first)) {
        logError("content " + dir + " has no scene \"" + first + "\"");
        return nullptr;
    }
    engine->openScene(first);
    return engine;
}

} // namespace rt::host
