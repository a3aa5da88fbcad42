/*
 * Times the loading screen by counting engine frames. LoadingSelf moves the slider, and LoadingBar
 * watches it and has the level scene opened. The scene can be built without the watcher, which
 * lets a test follow the slider past the moment when the level would have replaced it.
 */
#include <gtest/gtest.h>

#include "flow/LoadingBar.h"
#include "flow/LoadingSelf.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/ui/slider.h"

namespace {

// The loading scene: one slider shared by the filler and the watcher; the level scene counts its builds.
struct LoadingScene {
    explicit LoadingScene(bool withWatcher) {
        rt::setLogEcho(false);
        engine.registerScene("Loading", [withWatcher](rt::World& w) {
            rt::GameObject& canvas = w.createObject("Canvas");
            auto& slider = w.addComponentDormant(canvas, rt::Registry::of<rt::Slider>());
            auto& self =
                static_cast<LoadingSelf&>(w.addComponentDormant(canvas, rt::Registry::of<LoadingSelf>()));
            self.sliderSelf = static_cast<rt::Slider*>(&slider);
            if (withWatcher) {
                auto& bar =
                    static_cast<LoadingBar&>(w.addComponentDormant(canvas, rt::Registry::of<LoadingBar>()));
                bar.sliderSelf = static_cast<rt::Slider*>(&slider);
            }
            return true;
        });
        engine.registerScene("gLevelScene", [this](rt::World& w) {
            ++levelBuilds;
            w.createObject("Level");
            return true;
        });
        engine.openScene("Loading");
    }
    ~LoadingScene() { rt::setLogEcho(true); }

    rt::Engine engine;
    int levelBuilds = 0;
};

} // namespace

TEST(LoadingBarTest, TheLevelLoadStartsOnceTenSecondsIn) {
    // Two frame rates show that the wait is measured in seconds: the load must start near frame
    // 300 at 30 fps and near frame 600 at 60 fps.
    for (int fps : {30, 60}) {
        LoadingScene scene(true);
        long long startedAt = -1;
        for (int frame = 1; frame <= fps * 12; ++frame) {
            scene.engine.frame(1.0 / fps);
            // Only the first frame with a pending load is kept; -1 stands for none so far and
            // would fail the check below.
            if (startedAt < 0 && scene.engine.sceneLoadPending()) startedAt = frame;
        }
        EXPECT_NEAR(static_cast<double>(startedAt), 10.0 * fps, 2) << fps << " fps";
        // The loop runs two seconds past the expected start, so a repeated request would have time
        // to show up as a second build.
        EXPECT_EQ(scene.levelBuilds, 1) << fps << " fps";
        EXPECT_EQ(scene.engine.sceneName(), "gLevelScene");
    }
}

TEST(LoadingBarTest, TheBarStopsAtOneAndControlBarTurnsOnAt099) {
    LoadingScene scene(false);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) scene.engine.frame(1.0 / 60);
    };
    frames(60 * 12);
    // Off after 12 seconds and on after 13, so the switch happens in between.
    EXPECT_FALSE(LoadingSelf::loadingSelf->controlBar);
    frames(60 * 1);
    EXPECT_TRUE(LoadingSelf::loadingSelf->controlBar);
    frames(60 * 5);
    EXPECT_FLOAT_EQ(LoadingSelf::loadingSelf->sliderSelf->value(), 1);
    EXPECT_TRUE(LoadingSelf::loadingSelf->controlBar);
}
