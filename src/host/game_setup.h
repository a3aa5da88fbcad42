// One place that makes a running game: the engine, the content's scenes, and the platform systems.
// Every host (window, browser, driver, bot) starts the game through it, so they all run the same game.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/engine.h"

namespace rt::host {

struct GameOptions {
    std::string contentDir; // empty: the built-in content
    uint64_t seed = 1;
    bool audioDevice = false;        // false: the null back end that records plays
    bool touchPresses = true;        // a touch that begins and ends on a button presses it
    std::string firstScene;          // empty: the loading scene
    bool simulatedAdViewer = true;   // nobody to tap an advert's close: a viewer closes it (headless)
    std::string analyticsEventsPath; // empty: analytics events are kept in memory only
    Screen screen;                   // the screen the game is shown on; hosts with a surface follow it
};

// The loading scene's name: the first scene of the build.
inline constexpr const char* kLoadingScene = "Loading";

// Makes the engine and schedules the first scene; null (after logging why) when the content has no
// such scene.
std::unique_ptr<Engine> makeGameEngine(const GameOptions& options);

} // namespace rt::host
