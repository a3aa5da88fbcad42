// A fingerprint of the whole running scene: every object's placement, tag and visibility and every
// registered field of every component. Two runs of the same script must give the same number, in
// every build; a difference means the game is not deterministic.
#pragma once

#include <cstdint>

#include "platform/core/world.h"

namespace rt::host {

uint64_t sceneHash(const World& world);

} // namespace rt::host
