// runtoss: the desktop window (no arguments, or window options), `runtoss sim` (the headless driver),
// `runtoss shot` (a driver script's last frame as a picture) and `runtoss autoplay` (a bot that plays
// by touch).
#include <cstdio>
#include <cstring>

#include "host/autoplay_main.h"
#include "host/sim_main.h"

#ifdef RUNTOSS_WITH_SCREEN
#include "host/shot_main.h"
#include "host/window_main.h"
#endif

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "sim") == 0) return rt::host::runSim(argc - 2, argv + 2);
    if (argc >= 2 && std::strcmp(argv[1], "autoplay") == 0) return rt::host::runAutoplay(argc - 2, argv + 2);
#ifdef RUNTOSS_WITH_SCREEN
    if (argc >= 2 && std::strcmp(argv[1], "shot") == 0) return rt::host::runShot(argc - 2, argv + 2);
    if (argc < 2 || argv[1][0] == '-') return rt::host::runWindow(argc - 1, argv + 1);
    std::fprintf(stderr, "usage: runtoss [window options]\n       runtoss sim [options] [SCRIPT]\n"
                         "       runtoss autoplay [options]\n       runtoss shot [options] SCRIPT OUT.png\n");
#else
    std::fprintf(stderr, "usage: runtoss sim [options] [SCRIPT]\n       runtoss autoplay [options]\n");
#endif
    return 2;
}
