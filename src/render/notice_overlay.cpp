#include "render/notice_overlay.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/notice.h"
#include "render/text_layout.h"

namespace rt::render {

void addNotice(UiBatch& out) {
    Engine* engine = Engine::current();
    if (!engine) return;
    const std::string text = noticeShowing(engine->time().unscaledTime);
    if (text.empty()) return;
    // Below the top bar's coins and above the panels' titles, in the colours of the game's panels; at
    // the top of the safe area whatever the screen's shape.
    const Rect safe = engine->screen().safeArea();
    const Rect box{safe.x + 40, safe.y + safe.height - 270, safe.width - 80, 110};
    out.addShape(box, {0.08f, 0.1f, 0.18f, 0.92f}, UiShape::Box, 30);
    addText(out, text, box, 40, TextAlignment::Center, {1, 1, 1, 1});
}

} // namespace rt::render
