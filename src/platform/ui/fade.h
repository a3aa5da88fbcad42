// Alpha fades of canvas groups, stepped once per frame by the engine's scaled frame time, so a paused
// game (time scale 0) holds them. A fade keeps running while its group's object is hidden, so an
// overlay hidden mid-fade is at its end alpha when it is shown again.
#pragma once

#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/canvas_group.h"

namespace rt::ui {

// Moves the group's alpha from its present value to `to` (clamped to 0..1) in a straight line over
// `seconds`; the alpha is exactly `to` in the frame the duration is used up. A new fade of the same
// group replaces the one running; zero or negative seconds set the alpha at once. Needs the
// TweenSystem in the running engine (installTweens); without it the alpha is set at once and a warning
// is logged.
void fadeAlpha(CanvasGroup& group, float to, float seconds);

// Fades run in this engine.
void installTweens(Engine& engine);

class TweenSystem : public EngineSystem {
public:
    void frameInput(World& world) override;
    void sceneUnloading(World& world) override;

    void fade(CanvasGroup& group, float to, float seconds);
    size_t running() const { return fades_.size(); }

private:
    struct Fade {
        Ref<CanvasGroup> group;
        float from = 0, to = 0;
        double seconds = 0, elapsed = 0;
    };
    std::vector<Fade> fades_;
};

} // namespace rt::ui
