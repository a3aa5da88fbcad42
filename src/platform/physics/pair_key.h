// Inside the physics step (game code includes physics.h): the name of a pair of colliders, by the
// orders in which the physics met them, so pairs sort the same way on every run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace rt {

enum class PairKind : uint8_t { Trigger, Collision };

struct PairKey {
    uint64_t a, b; // collider orders, a < b
    PairKind kind;
    bool operator==(const PairKey&) const = default;
    // By a, then b, then kind: sorted lists and the table compare keys for every pair met.
    bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b != o.b ? b < o.b : kind < o.kind; }
};

struct PairKeyHash {
    size_t operator()(const PairKey& k) const {
        return std::hash<uint64_t>{}(k.a * 0x9E3779B97F4A7C15ull ^ (k.b << 1) ^
                                     static_cast<uint64_t>(k.kind));
    }
};

} // namespace rt
