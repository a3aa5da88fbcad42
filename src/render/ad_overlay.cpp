/*
 * Draws the current ad network's banner and covering advert into the UI batch and routes taps to
 * them. Drawing and tapping each ask the network for its state afresh and keep none here; they
 * agree on positions because both take the rectangles from the same functions, given the same
 * screen. The covering advert outranks the banner in both: it is added to the batch later, and its
 * taps are tested first.
 */
#include "render/ad_overlay.h"

#include <cmath>
#include <string>

#include "platform/sdk/ad_network.h"
#include "render/text_layout.h"

namespace rt::render {
Rect advertCloseRect(const Screen& screen) {
    Rect safe = screen.safeArea();
    // The 180 is the 140 side plus a margin of 40, and y grows upwards: a safe area of 1080 x 1920
    // at the origin gives x 900 to 1040 and y 1740 to 1880.
    return {safe.x + safe.width - 180, safe.y + safe.height - 180, 140, 140};
}

void addAdverts(UiBatch& out, const Screen& screen) {
    std::shared_ptr<ads::AdNetwork> network = ads::AdNetwork::current();
    if (!network) return;
    if (std::optional<ads::BannerState> banner = network->banner()) {
        Rect r = ads::bannerRect(banner->position, screen);
        out.addShape(r, {0.1f, 0.12f, 0.2f, 0.95f}, UiShape::Box);
        addText(out, banner->title.empty() ? "Advert" : banner->title, r, 48, TextAlignment::Center,
                {1, 1, 1, 1});
    }
    std::optional<ads::Overlay> overlay = network->overlay();
    if (!overlay) return;
    const Rect whole = screen.canvas();
    out.addShape(whole, {0.04f, 0.05f, 0.1f, 0.94f}, UiShape::Box);
    // The card keeps its place on a 1080 x 1920 box in the middle of the canvas.
    const float cx = whole.width * 0.5f - kCanvasWidth * 0.5f,
                cy = whole.height * 0.5f - kCanvasHeight * 0.5f;
    // On a canvas 1200 wide cx is 60, so the card spans x 150 to 1050, centred on 600; on a canvas
    // narrower than the box cx is negative and the card still stays centred.
    Rect card{cx + 90, cy + 560, 900, 800};
    out.addShape(card, {0.98f, 0.78f, 0.25f, 1}, UiShape::Box, 40);
    addText(out, overlay->kind == ads::AdKind::Rewarded ? "Rewarded advert" : "Advert",
            {card.x, cy + 1200, card.width, 100}, 56, TextAlignment::Center, {0.15f, 0.1f, 0.05f, 1});
    addText(out, overlay->title, {card.x, cy + 900, card.width, 200}, 72, TextAlignment::Center,
            {0.1f, 0.08f, 0.05f, 1});
    if (overlay->secondsLeft > 0) {
        // Rounding up keeps the countdown from showing 0: with 0.2 seconds left it still reads 1.
        std::string left = std::to_string(static_cast<int>(std::ceil(overlay->secondsLeft)));
        addText(out, left, {card.x, cy + 650, card.width, 120}, 80, TextAlignment::Center,
                {0.1f, 0.08f, 0.05f, 1});
    } else if (overlay->rewardEarned) {
        addText(out, "Reward earned", {card.x, cy + 650, card.width, 120}, 64, TextAlignment::Center,
                {0.1f, 0.4f, 0.1f, 1});
    }
    const Rect close = advertCloseRect(screen);
    out.addShape(close, {1, 1, 1, 0.9f}, UiShape::Circle);
    addText(out, "X", close, 72, TextAlignment::Center, {0.05f, 0.05f, 0.1f, 1});
}

bool handleAdvertTap(Vec2 p, const Screen& screen) {
    std::shared_ptr<ads::AdNetwork> network = ads::AdNetwork::current();
    if (!network) return false;
    if (network->overlay()) {
        if (advertCloseRect(screen).contains(p)) network->closeOverlay();
        // Returning here even when the button was missed keeps a banner under the advert from
        // being tapped.
        return true;
    }
    if (std::optional<ads::BannerState> banner = network->banner();
        banner && ads::bannerRect(banner->position, screen).contains(p)) {
        network->tapBanner();
        return true;
    }
    return false;
}

} // namespace rt::render
