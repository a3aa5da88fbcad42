// The small pieces of geometry both the overlap tests and the contact builder stand on: box axes and
// local coordinates, closest points on segments and boxes.
#pragma once

#include "platform/core/math.h"
#include "platform/physics/shape.h"

namespace rt::geometry {

inline constexpr float kTiny = 1e-6f;

inline float component(Vec3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
Vec3 boxAxis(const Shape& box, int i);
Vec3 toLocal(const Shape& box, Vec3 p);
// A point in the box's own coordinates, clamped into the box.
Vec3 clampToBox(const Shape& box, Vec3 local);
float distanceToBox(const Shape& box, Vec3 p);
Vec3 closestOnSegment(Vec3 a, Vec3 b, Vec3 p);
// Closest points between segments p1-q1 and p2-q2.
void closestBetweenSegments(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3& c1, Vec3& c2);
// The point of segment a-b nearest the box: the distance along it is convex, so a ternary search of
// `steps` rounds finds it.
Vec3 segmentPointNearestBox(const Shape& box, Vec3 a, Vec3 b, int steps);

} // namespace rt::geometry
