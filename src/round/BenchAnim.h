// A seated or standing figure, chosen by its own tag ("Sit" or "Stand"). Standing figures play an
// endlessly repeating standing timeline at a random whole speed from 1 to 9 per second.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace rt {
class Animator;
}

class BenchAnim : public rt::Component {
    rt::Ref<rt::Animator> animator;
    bool sitstandControl = false; // a standing figure
    float stand = 0;              // position on the standing timeline, 0 up to 29
    float standSpeed = 0;         // timeline seconds per second

public:
    void start() override;
    void update() override;

private:
    friend struct BenchAnimRegistration;
};
