#include "render/ad_overlay.h"

#include <cmath>
#include <string>

#include "platform/sdk/ad_network.h"
#include "render/text_layout.h"

namespace rt::render {
namespace {

constexpr float kBannerHeight = 150;

} // namespace

Rect bannerRect(bool top) {
    return {0, top ? kCanvasHeight - kBannerHeight : 0, kCanvasWidth, kBannerHeight};
}

void addAdverts(UiBatch& out) {
    std::shared_ptr<ads::AdNetwork> network = ads::AdNetwork::current();
    if (!network) return;
    if (std::optional<ads::BannerState> banner = network->banner()) {
        Rect r = bannerRect(banner->position == ads::AdPosition::Top);
        out.addShape(r, {0.1f, 0.12f, 0.2f, 0.95f}, UiShape::Box);
        addText(out, banner->title.empty() ? "Advert" : banner->title, r, 48, TextAlignment::Center,
                {1, 1, 1, 1});
    }
    std::optional<ads::Overlay> overlay = network->overlay();
    if (!overlay) return;
    const Rect screen{0, 0, kCanvasWidth, kCanvasHeight};
    out.addShape(screen, {0.04f, 0.05f, 0.1f, 0.94f}, UiShape::Box);
    Rect card{90, 560, 900, 800};
    out.addShape(card, {0.98f, 0.78f, 0.25f, 1}, UiShape::Box, 40);
    addText(out, overlay->kind == ads::AdKind::Rewarded ? "Rewarded advert" : "Advert",
            {card.x, 1200, card.width, 100}, 56, TextAlignment::Center, {0.15f, 0.1f, 0.05f, 1});
    addText(out, overlay->title, {card.x, 900, card.width, 200}, 72, TextAlignment::Center,
            {0.1f, 0.08f, 0.05f, 1});
    if (overlay->secondsLeft > 0) {
        std::string left = std::to_string(static_cast<int>(std::ceil(overlay->secondsLeft)));
        addText(out, left, {card.x, 650, card.width, 120}, 80, TextAlignment::Center,
                {0.1f, 0.08f, 0.05f, 1});
    } else if (overlay->rewardEarned) {
        addText(out, "Reward earned", {card.x, 650, card.width, 120}, 64, TextAlignment::Center,
                {0.1f, 0.4f, 0.1f, 1});
    }
    out.addShape(kAdvertClose, {1, 1, 1, 0.9f}, UiShape::Circle);
    addText(out, "X", kAdvertClose, 72, TextAlignment::Center, {0.05f, 0.05f, 0.1f, 1});
}

bool handleAdvertTap(Vec2 p) {
    std::shared_ptr<ads::AdNetwork> network = ads::AdNetwork::current();
    if (!network) return false;
    if (network->overlay()) {
        if (kAdvertClose.contains(p)) network->closeOverlay();
        return true;
    }
    if (std::optional<ads::BannerState> banner = network->banner();
        banner && bannerRect(banner->position == ads::AdPosition::Top).contains(p)) {
        network->tapBanner();
        return true;
    }
    return false;
}

} // namespace rt::render
