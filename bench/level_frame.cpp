// One frame of the level scene without a screen, during the run and during the throw; a level build;
// a whole scene load. The budget of a 60 Hz phone is 16.7 ms a frame.
#include <benchmark/benchmark.h>

#include "host/bot.h"
#include "host/game_setup.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/prefs/prefs.h"
#include "play_until.h"

namespace {

std::unique_ptr<rt::Engine> levelScene() {
    rt::setLogEchoLevel(rt::LogLevel::Error);
    rt::setPrefs(rt::makeMemoryPrefs());
    rt::host::GameOptions options;
    options.firstScene = "gLevelScene";
    return rt::host::makeGameEngine(options);
}

void BM_RunFrame(benchmark::State& state) {
    auto engine = levelScene();
    rt::host::Bot bot(*engine);
    rt::host::GameView view(*engine);
    if (!engine || !playUntil(
                       *engine, bot, [&] { return view.panelShown("playScreen"); }, 600)) {
        state.SkipWithError("the run did not start");
        return;
    }
    for (auto _ : state) {
        bot.act();
        engine->frame(1.0 / 60);
    }
}
BENCHMARK(BM_RunFrame)->Iterations(400);

void BM_ThrowFrame(benchmark::State& state) {
    auto engine = levelScene();
    rt::host::Bot bot(*engine);
    rt::host::GameView view(*engine);
    if (!engine || !playUntil(
                       *engine, bot, [&] { return view.flag("CharacterControl", "finishControl"); }, 6000)) {
        state.SkipWithError("the runner did not reach the finish");
        return;
    }
    for (auto _ : state) {
        bot.act();
        engine->frame(1.0 / 60);
    }
}
BENCHMARK(BM_ThrowFrame)->Iterations(300);

void BM_LevelBuild(benchmark::State& state) {
    auto engine = levelScene();
    engine->frame(1.0 / 60);
    rt::host::GameView view(*engine);
    rt::Component* manager = view.instance("GameManager");
    const rt::OpInfo* setLevel = manager ? manager->classInfo().op("SetLevel") : nullptr;
    if (!setLevel) {
        state.SkipWithError("no GameManager.SetLevel");
        return;
    }
    for (auto _ : state) {
        setLevel->call(*manager, rt::Value(0));
        engine->frame(1.0 / 60); // the old level goes at the end of the frame
    }
}
BENCHMARK(BM_LevelBuild)->Unit(benchmark::kMicrosecond);

void BM_SceneLoad(benchmark::State& state) {
    auto engine = levelScene();
    for (auto _ : state) {
        engine->loadScene("gLevelScene");
        engine->frame(1.0 / 60);
    }
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond);

} // namespace
