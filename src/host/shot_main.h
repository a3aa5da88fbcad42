// `runtoss shot [--size WxH] [sim options] SCRIPT OUT.png`: runs a driver script like `runtoss sim`
// and writes the picture of the state it ends in as a PNG, drawn offscreen.
#pragma once

namespace rt::host {

// argv holds the arguments after "shot". Exit status as `runtoss sim`, and 1 when no picture can be
// drawn or written.
int runShot(int argc, char** argv);

} // namespace rt::host
