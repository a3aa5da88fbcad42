// Installs the platform's systems into an engine: physics, touch presses on buttons, the advert and
// analytics stand-ins with their main-thread hand-over, and audio.
#pragma once

#include "host/game_setup.h"

namespace rt::host {

void installPlatformSystems(Engine& engine, const GameOptions& options);

} // namespace rt::host
