// A careless player: random touches, drags, holds and taps on whatever buttons are showing, from a
// fixed seed so a run that breaks something can be run again exactly.
#pragma once

#include <cstdint>

#include "platform/core/engine.h"
#include "platform/core/random.h"

namespace rt::host {

class Monkey {
public:
    Monkey(Engine& engine, uint64_t seed);

    // Feeds this frame's touch to the engine's input, for the frame about to run.
    void act();
    // Lifts the finger, so someone else can take over the screen.
    void release();

private:
    Vec2 anywhere();
    bool tapAButton();

    Engine& engine_;
    Random random_;
    bool fingerDown_ = false;
    int holdFrames_ = 0; // frames left before the finger lifts
    Vec2 finger_{};
};

} // namespace rt::host
