// `runtoss sim`: the headless driver's command line (see the driver's contract in the README).
#pragma once

namespace rt::host {

// argv holds the arguments after "sim". Returns the exit status: 0 finished, 2 a bad option or script
// line, 3 an `until` that ran out of frames.
int runSim(int argc, char** argv);

} // namespace rt::host
