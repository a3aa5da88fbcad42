#include "platform/ui/fade.h"

#include <algorithm>

#include "platform/core/log.h"

namespace rt::ui {
namespace {
constexpr double kTimeSlack = 1e-5;
} // namespace

void fadeAlpha(CanvasGroup& group, float to, float seconds) {
    Engine* engine = Engine::current();
    if (TweenSystem* tweens = engine ? engine->system<TweenSystem>() : nullptr) {
        tweens->fade(group, to, seconds);
        return;
    }
    logWarning("fadeAlpha: no tween system is running; alpha set at once");
    group.setAlpha(to);
}

void installTweens(Engine& engine) { engine.addSystem(std::make_unique<TweenSystem>()); }

void TweenSystem::fade(CanvasGroup& group, float to, float seconds) {
    std::erase_if(fades_, [&](const Fade& f) { return f.group.id() == group.id(); });
    if (seconds <= 0) {
        group.setAlpha(to);
        return;
    }
    fades_.push_back(Fade{Ref<CanvasGroup>(&group), group.alpha(), std::clamp(to, 0.0f, 1.0f), seconds, 0});
}

void TweenSystem::frameInput(World& world) {
    (void)world;
    float dt = rt::deltaTime();
    // A fade finished or whose group is gone drops out; the rest move on by this frame's time.
    std::erase_if(fades_, [dt](Fade& f) {
        CanvasGroup* g = f.group.get();
        if (!g) return true;
        f.elapsed += dt;
        // Frame times are floats: fifty steps of 0.02 s fall a hair short of one second, and a fade of
        // one second must still end on the fiftieth frame.
        bool done = f.elapsed >= f.seconds - kTimeSlack;
        g->setAlpha(done ? f.to : f.from + (f.to - f.from) * static_cast<float>(f.elapsed / f.seconds));
        return done;
    });
}

void TweenSystem::sceneUnloading(World& world) {
    (void)world;
    fades_.clear();
}

} // namespace rt::ui
