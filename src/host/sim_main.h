// `runtoss sim`: the headless driver's command line (see the driver's contract in the README).
#pragma once

#include "platform/core/engine.h"
#include "platform/core/function.h"

namespace rt::host {

// Where another command built on the driver (the screenshot command) joins in.
struct SimHooks {
    // The engine is made and its first scene open, before the script runs; false ends the run with
    // status 1 (the hook says why).
    rt::Function<bool(Engine&)> started;
    // The script ran to its end and the extra frames after it; false ends with status 1.
    rt::Function<bool(Engine&)> finished;
};

// argv holds the arguments after "sim". Returns the exit status: 0 finished, 2 a bad option or script
// line, 3 an `until` that ran out of frames, 1 when a hook fails.
int runSim(int argc, char** argv, const SimHooks& hooks = {});

} // namespace rt::host
