// Contact manifolds between two shapes: up to four points where they touch or are about to, each with
// its separation along a shared normal (negative when they overlap).
#pragma once

#include "platform/physics/shape.h"

namespace rt {

struct ContactPoint {
    Vec3 onA{}, onB{};    // the nearest points of the two surfaces
    float separation = 0; // dot(onB - onA, normal)
};

struct Manifold {
    Vec3 normal{0, 1, 0}; // unit, from the first shape toward the second
    ContactPoint points[4];
    int count = 0;
};

// The points where `a` and `b` overlap or lie closer than `margin`; false (count 0) when none do.
bool collide(const Shape& a, const Shape& b, float margin, Manifold& out);

} // namespace rt
