// The advertising stand-in on screen: the house advert covering the game with its title, countdown
// and close button, and the banner strip. Hosts give taps to handleAdvertTap first; a tap it takes
// does not reach the game.
#pragma once

#include "platform/core/math.h"
#include "platform/ui/rect_transform.h"
#include "render/ui_batch.h"

namespace rt::render {

// The close button of the covering advert, and the banner at the top or bottom edge.
inline constexpr Rect kAdvertClose{900, 1740, 140, 140};
Rect bannerRect(bool top);

// Draws the running engine's advert overlay and banner, if any.
void addAdverts(UiBatch& out);

// A tap at `p` (reference canvas) on the advert: the close button closes it, a tap on the banner
// opens it; while an advert covers the game every tap is taken. True when the tap was taken.
bool handleAdvertTap(Vec2 p);

} // namespace rt::render
