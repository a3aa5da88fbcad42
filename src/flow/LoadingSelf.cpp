/*
 * Advances the slider by frame time, so the pace doesn't depend on the frame rate, and latches
 * controlBar near the end.
 */
#include "flow/LoadingSelf.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/ui/slider.h"

RT_CLASS(LoadingSelf) {
    cls.staticInstance(LoadingSelf::loadingSelf);
    cls.field("sliderSelf", &LoadingSelf::sliderSelf);
    cls.field("controlBar", &LoadingSelf::controlBar);
}

namespace {

// Starting from 0, the bar reaches 0.99 after about 12.4 s (0.99 / 0.08 = 12.375).
constexpr float kFillPerSecond = 0.08f;
constexpr float kFull = 0.99f;

} // namespace

void LoadingSelf::awake() { loadingSelf = this; }

void LoadingSelf::start() { sliderSelf->setValue(0); }

void LoadingSelf::update() {
    rt::Slider& bar = *sliderSelf;
    bar.setValue(bar.value() + rt::deltaTime() * kFillPerSecond);
    if (bar.value() >= kFull) controlBar = true;
}
