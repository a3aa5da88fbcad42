// runtoss: the desktop window (no arguments, or window options), `runtoss sim` (the headless driver),
// `runtoss shot` (a driver script's last frame as a picture) and `runtoss autoplay` (a bot that plays
// by touch).
#include <cstdio>
#include <cstring>

#include "host/autoplay_main.h"
#include "host/sim_main.h"

#ifdef RUNTOSS_SCREEN_MODULE
#include <dlfcn.h>
#include <unistd.h>

#include <string>

namespace {

// Runs `entry` of the screen module beside this binary: the window and the pictures draw through
// libraries that the other commands never load.
int runScreen(const char* entry, int argc, char** argv) {
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path = length > 0 ? std::string(self, static_cast<size_t>(length)) : std::string(argv[0]);
    path = path.substr(0, path.rfind('/') + 1) + RUNTOSS_SCREEN_MODULE;
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "runtoss: cannot open %s: %s\n", path.c_str(), dlerror());
        return 1;
    }
    auto run = reinterpret_cast<int (*)(int, char**)>(dlsym(module, entry));
    if (!run) {
        std::fprintf(stderr, "runtoss: %s has no %s\n", path.c_str(), entry);
        return 1;
    }
    return run(argc, argv);
}

} // namespace
#endif

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "sim") == 0) return rt::host::runSim(argc - 2, argv + 2);
    if (argc >= 2 && std::strcmp(argv[1], "autoplay") == 0) return rt::host::runAutoplay(argc - 2, argv + 2);
#ifdef RUNTOSS_SCREEN_MODULE
    if (argc >= 2 && std::strcmp(argv[1], "shot") == 0) return runScreen("runtoss_shot", argc - 2, argv + 2);
    if (argc < 2 || argv[1][0] == '-') return runScreen("runtoss_window", argc - 1, argv + 1);
    std::fprintf(stderr, "usage: runtoss [window options]\n       runtoss sim [options] [SCRIPT]\n"
                         "       runtoss autoplay [options]\n       runtoss shot [options] SCRIPT OUT.png\n");
#else
    std::fprintf(stderr, "usage: runtoss sim [options] [SCRIPT]\n       runtoss autoplay [options]\n");
#endif
    return 2;
}
