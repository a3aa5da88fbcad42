// Inside the physics step (game code includes physics.h): four floats side by side in one vector
// register, for sums the step works out for several contacts, points or axes at once. Every
// operation on them is the plain float one, lane by lane, so a lane gives bit for bit what the same
// sums give one float at a time.
#pragma once

namespace rt {

using Float4 = float __attribute__((vector_size(16)));
using Mask4 = int __attribute__((vector_size(16))); // what comparing two Float4 gives: -1 where true

[[gnu::always_inline]] inline Float4 all(float v) { return Float4{v, v, v, v}; }

// The lanes of `v` where `on` is set, zero (positive) elsewhere.
[[gnu::always_inline]] inline Float4 only(Float4 v, Mask4 on) {
    return reinterpret_cast<Float4>(reinterpret_cast<Mask4>(v) & on);
}

// As std::abs, lane by lane: the sign bit cleared.
[[gnu::always_inline]] inline Float4 absolute(Float4 v) {
    return reinterpret_cast<Float4>(reinterpret_cast<Mask4>(v) & 0x7fffffff);
}

} // namespace rt
