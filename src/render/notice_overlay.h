// The notice the player is being told (platform/core/notice.h), drawn as a small box near the top of
// the screen over the game.
#pragma once

#include "render/ui_batch.h"

namespace rt::render {

// Draws the notice showing now on the running engine's unscaled clock, if any.
void addNotice(UiBatch& out);

} // namespace rt::render
