/*
 * Answers closest-point questions about boxes and segments and keeps no state. Distances to a box
 * are taken in the box's own axes, where clamping each coordinate to the half sizes gives the
 * nearest point, and the segment search samples that distance again and again. Segments of almost
 * no length count as points, so nothing is divided by nearly zero.
 */
#include "platform/physics/geometry.h"

#include <algorithm>

namespace rt::geometry {

Vec3 boxAxis(const Shape& box, int i) {
    return box.rotation * (i == 0 ? Vec3{1, 0, 0} : i == 1 ? Vec3{0, 1, 0} : Vec3{0, 0, 1});
}

Vec3 toLocal(const Shape& box, Vec3 p) { return box.rotation.conjugate() * (p - box.a); }

Vec3 clampToBox(const Shape& box, Vec3 local) {
    return {std::clamp(local.x, -box.half.x, box.half.x), std::clamp(local.y, -box.half.y, box.half.y),
            std::clamp(local.z, -box.half.z, box.half.z)};
}

float distanceToBox(const Shape& box, Vec3 p) {
    Vec3 local = toLocal(box, p);
    // Zero for a point inside, which the clamp leaves where it is.
    return (local - clampToBox(box, local)).length();
}

Vec3 closestOnSegment(Vec3 a, Vec3 b, Vec3 p) {
    Vec3 ab = b - a;
    float len2 = dot(ab, ab);
    if (len2 < kTiny) return a;
    return a + ab * std::clamp(dot(p - a, ab) / len2, 0.0f, 1.0f);
}

void closestBetweenSegments(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3& c1, Vec3& c2) {
    Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
    float s = 0, t = 0;
    if (a <= kTiny && e <= kTiny) {
        c1 = p1;
        c2 = p2;
        return;
    }
    if (a <= kTiny) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = dot(d1, d2), denom = a * e - b * b;
            // Parallel segments have no single nearest pair: s stays 0 and t follows from it.
            s = denom > kTiny ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Once t is held at an end, s has to be worked out again for that end.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

Vec3 segmentPointNearestBox(const Shape& box, Vec3 a, Vec3 b, int steps) {
    if (distance(a, b) < kTiny) return a;
    float lo = 0, hi = 1;
    for (int i = 0; i < steps; ++i) {
        float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        // Each round keeps two thirds of the range: 10 rounds leave about 1.7% of the segment.
        if (distanceToBox(box, lerp(a, b, m1)) <= distanceToBox(box, lerp(a, b, m2)))
            hi = m2;
        else
            lo = m1;
    }
    return lerp(a, b, (lo + hi) / 2);
}

} // namespace rt::geometry
