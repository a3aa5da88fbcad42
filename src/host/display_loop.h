// The desktop window's loop, apart from the window system so that a test can run it on a fake clock:
// each turn reads the clock, lets the engine run the fixed game steps that the time holds and draw,
// and presents the picture. While the window is minimised the game is paused (no step, the sound
// device silent, the preferences flushed) and the loop sleeps in the window system until it returns.
#pragma once

#include "platform/core/engine.h"
#include "platform/core/function.h"

namespace rt::host {

struct DisplayWindow {
    rt::Function<double()> now;            // seconds on a steady clock
    rt::Function<bool()> open;             // false once the player closes the window
    rt::Function<bool()> minimised;        // the window is iconified
    rt::Function<void()> pollEvents;       // hands pending input to the engine
    rt::Function<void()> waitEvents;       // sleeps until the window system has something
    rt::Function<void(long long)> present; // shows display frame N (counted from 1)
};

// Runs until the window closes or `frameLimit` display frames have been shown (-1: no limit).
void runDisplayLoop(Engine& engine, const DisplayWindow& window, long long frameLimit = -1);

} // namespace rt::host
