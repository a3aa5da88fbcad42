/*
 * Polls the slider every frame and requests the level scene when the threshold is met. LoadBar,
 * run as a routine, only moves the slider; the load follows from the next update.
 */
#include "flow/LoadingBar.h"

#include "flow/SceneNames.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/ui/slider.h"

RT_CLASS(LoadingBar) {
    cls.field("sliderSelf", &LoadingBar::sliderSelf);
    cls.field("control", &LoadingBar::control);
    cls.op("LoadAsyncOperation", &LoadingBar::LoadAsyncOperation);
    cls.op("LoadBar", &LoadingBar::LoadBar);
}

namespace {

constexpr float kStartLoadAt = 0.8f;
constexpr double kLoadBarDelay = 2;

} // namespace

void LoadingBar::update() {
    if (sliderSelf->value() >= kStartLoadAt && control) LoadAsyncOperation();
}

void LoadingBar::LoadAsyncOperation() {
    // Cleared before the load because update keeps running with the slider still past the
    // threshold.
    control = false;
    rt::engine().loadSceneAsync(scenes::LevelScene);
}

rt::Routine LoadingBar::LoadBar() {
    co_await rt::waitSeconds(kLoadBarDelay);
    sliderSelf->setValue(1);
}
