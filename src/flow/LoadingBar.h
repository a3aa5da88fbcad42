// Watches the loading slider and, once it shows 0.8, starts loading the level scene in the background,
// once per loading scene.
#pragma once

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace rt {
class Slider;
}

class LoadingBar : public rt::Component {
public:
    rt::Ref<rt::Slider> sliderSelf;
    bool control = true; // false once the level scene load has started

    void update() override;

    void LoadAsyncOperation();
    // Fills the bar 2 seconds after it is started.
    rt::Routine LoadBar();
};
