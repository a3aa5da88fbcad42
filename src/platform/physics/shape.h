// World-space volumes and the geometry between them: overlap with a push-out direction, ray hits,
// bounding boxes. A box is a centre, a rotation and half sizes; a sphere or a capsule is a segment
// (one point for a sphere) swept by a radius.
#pragma once

#include "platform/core/math.h"

namespace rt {

struct Shape {
    enum Kind { Box, Round } kind = Round;
    Vec3 a{}, b{};    // box: centre (a == b); round: segment ends
    Quat rotation{};  // box axes
    Vec3 half{};      // box half sizes along its axes
    float radius = 0; // round only

    Vec3 centre() const { return (a + b) * 0.5f; }
    // Moved by `offset` in world space.
    Shape moved(Vec3 offset) const;
    // The smallest half size: how far it may move in one test without skipping a thin wall.
    float thickness() const;
};

// Exactly equal, unlike Vec3's ==, which allows for rounding.
inline bool same(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool same(Quat a, Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

struct Bounds {
    Vec3 lo, hi;
    // All six sides compared without a branch between them: the sweep asks this of many near pairs
    // whose answers do not follow a pattern.
    bool overlaps(const Bounds& o) const {
        return (lo.x <= o.hi.x) & (hi.x >= o.lo.x) & (lo.y <= o.hi.y) & (hi.y >= o.lo.y) & (lo.z <= o.hi.z) &
               (hi.z >= o.lo.z);
    }
};

// A box's axes in world space, worked out once for all the tests the box takes part in.
struct BoxAxes {
    Vec3 column[3]; // of its rotation matrix: what the boxes are projected on to find a gap
    Vec3 turned[3]; // its unit axes turned by its rotation: what contact points are built from
};
BoxAxes boxAxes(const Shape& box);

struct Penetration {
    Vec3 normal{0, 1, 0}; // unit, pushes the first shape out of the second
    float depth = 0;
};

Bounds boundsOf(const Shape& s);
// The same for a box whose axes are known.
Bounds boundsOf(const Shape& box, const BoxAxes& axes);
// True when the shapes overlap; `out` (optional) then says how to separate them.
bool overlap(const Shape& first, const Shape& second, Penetration* out = nullptr);
// Distance along the unit `direction` to the shape's surface, or a negative number when the ray
// misses or starts inside the shape.
float rayDistance(const Shape& s, Vec3 origin, Vec3 direction, Vec3* normal = nullptr);
bool containsPoint(const Shape& s, Vec3 p);

} // namespace rt
