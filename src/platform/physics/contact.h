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

// What a test between two boxes may reuse from earlier ones.
struct BoxHints {
    const BoxAxes* a = nullptr; // worked out here when null
    const BoxAxes* b = nullptr;
    // In and out: the axis that kept the two apart last time, tried first (-1 none). Neighbours that
    // stay apart are usually kept so by the same axis step after step.
    int* separating = nullptr;
};

// The points where `a` and `b` overlap or lie closer than `margin`; false (count 0) when none do.
bool collide(const Shape& a, const Shape& b, float margin, Manifold& out, const BoxHints& hints = {});

} // namespace rt
