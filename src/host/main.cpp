// runtoss: the desktop window (no arguments), `runtoss sim` (the headless driver) and
// `runtoss autoplay` (a bot that plays by touch).
#include <cstdio>
#include <cstring>

#include "host/autoplay_main.h"
#include "host/sim_main.h"

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "sim") == 0) return rt::host::runSim(argc - 2, argv + 2);
    if (argc >= 2 && std::strcmp(argv[1], "autoplay") == 0) return rt::host::runAutoplay(argc - 2, argv + 2);
    std::fprintf(stderr, "usage: runtoss sim [options] [SCRIPT]\n       runtoss autoplay [options]\n");
    return 2;
}
