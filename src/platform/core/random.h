// The random source of the game: one generator, seeded once (the clock on desktop and web, --seed
// headless), so a seeded run repeats exactly.
#pragma once

#include <cstdint>

namespace rt {

class Random {
public:
    explicit Random(uint64_t seed = 1) { seed_(seed); }
    void seed(uint64_t s) { seed_(s); }
    // Uniform integer in [lo, hi): the upper bound is exclusive. Returns lo when hi <= lo.
    int range(int lo, int hi);
    // Uniform float in [lo, hi], both bounds included.
    float range(float lo, float hi);
    // Uniform in [0, 1).
    double next01();
    uint64_t nextU64();

private:
    void seed_(uint64_t s);
    uint64_t state_[4] = {};
};

// A seed from the wall clock, for hosts that want a new sequence each launch.
uint64_t clockSeed();

} // namespace rt
