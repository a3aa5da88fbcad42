// What the game benchmarks share: the bot plays until the phase to measure has come.
#pragma once

#include "host/bot.h"
#include "platform/core/engine.h"

// Lets the bot play until `ready` holds, so the measured frames are the phase asked for.
template <class Ready> bool playUntil(rt::Engine& engine, rt::host::Bot& bot, Ready ready, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (ready()) return true;
        bot.act();
        engine.frame(1.0 / 60);
    }
    return false;
}
