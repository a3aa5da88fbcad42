// Fills the loading scene's progress slider at a fixed pace: a tenth of the bar every 1.25 s.
#pragma once

#include "platform/core/component.h"

namespace rt {
class Slider;
}

class LoadingSelf : public rt::Component {
public:
    static inline rt::Ref<LoadingSelf> loadingSelf;

    rt::Ref<rt::Slider> sliderSelf;
    bool controlBar = false; // the bar has reached 0.99

    void awake() override;
    void start() override;
    void update() override;
};
