// runtoss: the desktop window (no arguments), `runtoss sim` (the headless driver) and
// `runtoss autoplay` (a bot that plays by touch).
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    std::fprintf(stderr, "usage: runtoss [sim|autoplay] ...\n");
    return 2;
}
