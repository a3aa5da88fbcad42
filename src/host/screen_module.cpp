// The entry points of the screen module: the desktop window and `runtoss shot`, which draw through GL,
// EGL and GLFW. The game's binary opens the module only for them, so the commands that draw nothing
// start without loading those libraries.
#include "host/shot_main.h"
#include "host/window_main.h"

extern "C" {

__attribute__((visibility("default"))) int runtoss_window(int argc, char** argv) {
    return rt::host::runWindow(argc, argv);
}

__attribute__((visibility("default"))) int runtoss_shot(int argc, char** argv) {
    return rt::host::runShot(argc, argv);
}

} // extern "C"
