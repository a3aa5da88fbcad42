// `runtoss [options]`: the game in a desktop window, portrait, the mouse acting as one finger.
//   --content DIR      content root (default: the built-in content)
//   --prefs FILE       preference file (default: the user's data directory)
//   --scene NAME       first scene (default: the loading scene)
//   --seed N           seed of every random source (default: the clock)
//   --frames N         close after N frames (the smoke test)
//   --screenshot FILE  write the last frame as a PNG when the window closes
#pragma once

namespace rt::host {

// argv holds the arguments after the program's name. Exit status 0, 2 for a bad option, 1 when no
// window or picture can be made.
int runWindow(int argc, char** argv);

} // namespace rt::host
