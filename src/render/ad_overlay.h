// The advertising stand-in on screen: the house advert covering the game with its title, countdown
// and close button, and the banner strip. Hosts give taps to handleAdvertTap first; a tap it takes
// does not reach the game.
#pragma once

#include "platform/core/math.h"
#include "platform/core/screen.h"
#include "render/ui_batch.h"

namespace rt::render {

// The close button of the covering advert, in the top-right corner of a screen's canvas.
Rect advertCloseRect(const Screen& screen);

// Draws the running engine's advert overlay and banner, if any.
void addAdverts(UiBatch& out, const Screen& screen);

// A tap at `p` (canvas) on the advert: the close button closes it, a tap on the banner opens it;
// while an advert covers the game every tap is taken. True when the tap was taken.
bool handleAdvertTap(Vec2 p, const Screen& screen);

} // namespace rt::render
