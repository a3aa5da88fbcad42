/*
 * Produces repeatable pseudo-random numbers: a seed is spread over four state words, and the other
 * draws are all shaped from nextU64, so each one that draws advances the same sequence.
 */
#include "platform/core/random.h"

#include <chrono>
#include <cmath>

namespace rt {
namespace {

uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

} // namespace

void Random::seed_(uint64_t s) {
    // Each call advances s, so the four words differ and the state cannot be all zero, from which
    // the generator would never leave.
    for (auto& word : state_) word = splitmix(s);
}

// xoshiro256**: small, fast and the same on every platform, so seeded runs repeat everywhere.
uint64_t Random::nextU64() {
    uint64_t result = rotl(state_[1] * 5, 7) * 9;
    uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

double Random::next01() { return static_cast<double>(nextU64() >> 11) * 0x1.0p-53; }

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Widened to 64 bits so that hi - lo cannot overflow. For -3 and 2 the span is 5, and
    // remainders 0 to 4 give -3 to 1.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    return static_cast<int>(lo + static_cast<int64_t>(nextU64() % span));
}

float Random::range(float lo, float hi) {
    if (hi <= lo) return lo;
    // Dividing by the largest 53-bit value lets u reach exactly 1, which makes hi attainable.
    double u = static_cast<double>(nextU64() >> 11) / static_cast<double>((1ULL << 53) - 1);
    return static_cast<float>(lo + (hi - lo) * u);
}

uint64_t clockSeed() {
    return static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

} // namespace rt
