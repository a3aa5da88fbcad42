// The hint shown when the interface does not fit the screen: on a short landscape screen a tall panel
// (the chests, say) reaches past the top or bottom edge, so the player is asked to turn the phone
// upright or make the window taller. Drawn over the interface; it takes no taps.
#pragma once

#include "platform/core/world.h"
#include "render/ui_batch.h"

namespace rt::render {

// Whether a shown button or label of `world`'s interface has its middle past the canvas's top or bottom.
bool interfaceCutOff(const World& world);

// Draws the hint when the interface is cut off.
void addFitHint(const World& world, UiBatch& out);

} // namespace rt::render
