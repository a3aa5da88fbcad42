// A frame of the level scene with its picture: the game's step and the drawing into an offscreen
// 1080 x 1920 framebuffer through the machine's GL ES (llvmpipe where there is no graphics card),
// waited out with glFinish, during the run and during the throw.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "host/bot.h"
#include "host/game_setup.h"
#include "host/game_view.h"
#include "host/shot_context.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "play_until.h"
#include "render/gl.h"
#include "render/render_system.h"

namespace {

constexpr int kWidth = 1080, kHeight = 1920;

struct Drawn {
    std::unique_ptr<rt::host::OffscreenContext> context;
    std::unique_ptr<rt::Engine> engine;
};

Drawn levelScene(benchmark::State& state) {
    Drawn d;
    std::string why;
    d.context = rt::host::makeOffscreenContext(kWidth, kHeight, why);
    if (!d.context) {
        state.SkipWithError(("no offscreen GL: " + why).c_str());
        return d;
    }
    rt::setLogEchoLevel(rt::LogLevel::Error);
    rt::setPrefs(rt::makeMemoryPrefs());
    rt::host::GameOptions options;
    options.firstScene = "gLevelScene";
    d.engine = rt::host::makeGameEngine(options);
    rt::render::RenderSystem* renderer = d.engine ? rt::render::installRenderer(*d.engine) : nullptr;
    if (!renderer) {
        state.SkipWithError("the level scene or its renderer cannot be made");
        d.engine.reset();
        return d;
    }
    renderer->setSurfaceSize(kWidth, kHeight);
    return d;
}

template <class Ready> void drawnFrames(benchmark::State& state, Ready ready, int maxFrames) {
    Drawn d = levelScene(state);
    if (!d.engine) return;
    rt::host::Bot bot(*d.engine);
    rt::host::GameView view(*d.engine);
    if (!playUntil(
            *d.engine, bot, [&] { return ready(view); }, maxFrames)) {
        state.SkipWithError("the phase was not reached");
        return;
    }
    for (auto _ : state) {
        bot.act();
        d.engine->frame(1.0 / 60);
        glFinish();
    }
    d.engine.reset(); // while the context is still current
}

void BM_DrawnRunFrame(benchmark::State& state) {
    drawnFrames(
        state, [](rt::host::GameView& v) { return v.panelShown("playScreen"); }, 600);
}
BENCHMARK(BM_DrawnRunFrame)->Unit(benchmark::kMillisecond)->Iterations(120);

void BM_DrawnThrowFrame(benchmark::State& state) {
    drawnFrames(
        state, [](rt::host::GameView& v) { return v.flag("CharacterControl", "finishControl"); }, 6000);
}
BENCHMARK(BM_DrawnThrowFrame)->Unit(benchmark::kMillisecond)->Iterations(120);

} // namespace
