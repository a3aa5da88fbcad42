// The publishing bridge (bridge_web.js): a web portal's SDK, reached through window.runtossHost, shows
// the adverts, keeps the saves and is told the game's moments. Without a bridge nothing changes.
#pragma once

#include "platform/core/engine.h"
#include "platform/core/function.h"

namespace rt::host {

// Reads the save through the bridge's storage where it has one, then calls `start` (at once without it).
void beginBridge(const char* saveKey, rt::Function<void()> start);
// Once the game runs: adverts through the bridge where it shows them, and the portal's mute and pause.
void connectBridge(Engine& engine);
// After each frame: the moments since the last one, told to the bridge.
void tellBridge(Engine& engine);
// The game is to be paused (no step, no sound): an advert of the bridge's is on screen, or the portal
// paused it.
bool bridgeHoldsGame(Engine& engine);
// The portal's mute, passed to the sound as it changes (before each frame).
void followPortalMute();

} // namespace rt::host
