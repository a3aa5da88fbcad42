/*
 * Answers overlap, containment, ray and bounding-box questions for boxes and for segments with a
 * radius. A pair of shapes goes through overlap, which picks one of three pair tests by kind; each
 * rejects shapes that merely touch and, when asked, reports a normal that pushes its first
 * argument out of its second. Tests of a round shape, a point or a ray against a box work in the
 * box's own frame, where its faces lie square to the axes, and turn directions back to world space
 * at the end. No state is kept between calls.
 */
#include "platform/physics/shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/geometry.h"

namespace rt {

using namespace geometry;

namespace {

// Reduces both shapes to the nearest points of their core segments, then compares them as two
// spheres: with radii 0.5 and 0.5 and cores 0.8 apart, the depth is 0.2.
bool roundRound(const Shape& s1, const Shape& s2, Penetration* out) {
    Vec3 c1, c2;
    closestBetweenSegments(s1.a, s1.b, s2.a, s2.b, c1, c2);
    Vec3 d = c1 - c2;
    float dist = d.length(), reach = s1.radius + s2.radius;
    if (dist >= reach) return false;
    if (out) {
        // Cores that meet give no direction to divide out, so the push falls back to straight up.
        out->normal = dist > kTiny ? d * (1 / dist) : Vec3{0, 1, 0};
        out->depth = reach - dist;
    }
    return true;
}

bool roundBox(const Shape& round, const Shape& box, Penetration* out) {
    Vec3 p = segmentPointNearestBox(box, round.a, round.b, 40);
    Vec3 local = toLocal(box, p);
    Vec3 inside = clampToBox(box, local);
    Vec3 gap = local - inside;
    float dist = gap.length();
    // With the core point outside the box, the gap to its clamped copy is the shortest way out. A
    // gap near zero means the point is inside or on the surface, where that direction vanishes.
    if (dist > kTiny) {
        if (dist >= round.radius) return false;
        if (out) {
            out->normal = box.rotation * (gap * (1 / dist));
            out->depth = round.radius - dist;
        }
        return true;
    }
    // The core is inside the box: leave through the nearest face.
    if (out) {
        int best = 0;
        float bestRoom = std::numeric_limits<float>::max();
        for (int i = 0; i < 3; ++i) {
            // Room left to the face on the point's side of this axis. With half sizes 1, 2, 3 and
            // a local point at 0.8, 0, 0 the rooms are 0.2, 2 and 3, so x wins; a radius of 0.5
            // then makes the depth 0.7.
            float room = component(box.half, i) - std::abs(component(local, i));
            if (room < bestRoom) {
                bestRoom = room;
                best = i;
            }
        }
        float sign = component(local, best) >= 0 ? 1.0f : -1.0f;
        out->normal = boxAxis(box, best) * sign;
        out->depth = bestRoom + round.radius;
    }
    return true;
}

// Separating axes between two boxes; the axis of least overlap separates them.
bool boxBox(const Shape& b1, const Shape& b2, Penetration* out) {
    Vec3 axes[15];
    int n = 0;
    for (int i = 0; i < 3; ++i) axes[n++] = boxAxis(b1, i);
    for (int i = 0; i < 3; ++i) axes[n++] = boxAxis(b2, i);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            Vec3 c = cross(boxAxis(b1, i), boxAxis(b2, j));
            // Nearly parallel edges have a cross product close to zero, which would normalise to a
            // direction made of rounding error; they are skipped, so n can end below 15.
            if (c.length() > 1e-4f) axes[n++] = c.normalized();
        }
    Vec3 between = b1.a - b2.a;
    float bestDepth = std::numeric_limits<float>::max();
    Vec3 bestAxis{0, 1, 0};
    for (int k = 0; k < n; ++k) {
        Vec3 ax = axes[k];
        float r1 = 0, r2 = 0;
        for (int i = 0; i < 3; ++i) {
            r1 += component(b1.half, i) * std::abs(dot(boxAxis(b1, i), ax));
            r2 += component(b2.half, i) * std::abs(dot(boxAxis(b2, i), ax));
        }
        float d = dot(between, ax);
        float depth = r1 + r2 - std::abs(d);
        // One axis with a gap, or with bare contact, proves the boxes apart, so the remaining axes
        // need no test.
        if (depth <= 0) return false;
        // Strictly less, so on an exact tie the earlier axis stays, and face axes come before edge
        // pairs.
        if (depth < bestDepth) {
            bestDepth = depth;
            // Turned to point from the second box towards the first, as the push-out normal must.
            bestAxis = d >= 0 ? ax : -ax;
        }
    }
    if (out) {
        out->normal = bestAxis;
        out->depth = bestDepth;
    }
    return true;
}

// Nearest entry of the ray into a sphere, or -1.
float raySphere(Vec3 centre, float radius, Vec3 origin, Vec3 dir) {
    Vec3 m = origin - centre;
    float b = dot(m, dir), c = dot(m, m) - radius * radius;
    // Outside the sphere and heading away from its centre: no hit ahead.
    if (c > 0 && b > 0) return -1;
    float disc = b * b - c;
    if (disc < 0) return -1;
    // The smaller root of the quadratic, which has no leading factor because dir must be unit
    // length. From inside the sphere it is negative and becomes -1.
    float t = -b - std::sqrt(disc);
    return t >= 0 ? t : -1;
}

} // namespace

Shape Shape::moved(Vec3 offset) const {
    Shape s = *this;
    // Both points move together, so a box keeps a equal to b and either still serves as its
    // centre.
    s.a += offset;
    s.b += offset;
    return s;
}

float Shape::thickness() const {
    if (kind == Round) return radius;
    // The floor of 0.05 keeps a very flat box from yielding a step near zero; round shapes return
    // their radius without a floor.
    return std::max(0.05f, std::min({half.x, half.y, half.z}));
}

BoxAxes boxAxes(const Shape& box) {
    BoxAxes out;
    Mat3 m = box.rotation.matrix();
    for (int i = 0; i < 3; ++i) out.column[i] = {m.m[0][i], m.m[1][i], m.m[2][i]};
    // The sums of boxAxis, with the unit axes in plain sight so that products by one fall away.
    out.turned[0] = box.rotation * Vec3{1, 0, 0};
    out.turned[1] = box.rotation * Vec3{0, 1, 0};
    out.turned[2] = box.rotation * Vec3{0, 0, 1};
    return out;
}

Bounds boundsOf(const Shape& s) {
    if (s.kind == Shape::Round) {
        Vec3 r{s.radius, s.radius, s.radius};
        Vec3 lo{std::min(s.a.x, s.b.x), std::min(s.a.y, s.b.y), std::min(s.a.z, s.b.z)};
        Vec3 hi{std::max(s.a.x, s.b.x), std::max(s.a.y, s.b.y), std::max(s.a.z, s.b.z)};
        return {lo - r, hi + r};
    }
    return boundsOf(s, boxAxes(s));
}

Bounds boundsOf(const Shape& box, const BoxAxes& axes) {
    Vec3 ext{};
    for (int i = 0; i < 3; ++i) {
        // Each half axis adds its absolute reach along x, y and z, which gives the tightest
        // world-aligned box around a rotated one.
        Vec3 ax = axes.turned[i] * component(box.half, i);
        ext += Vec3{std::abs(ax.x), std::abs(ax.y), std::abs(ax.z)};
    }
    return {box.a - ext, box.a + ext};
}

bool overlap(const Shape& first, const Shape& second, Penetration* out) {
    if (first.kind == Shape::Round && second.kind == Shape::Round) return roundRound(first, second, out);
    if (first.kind == Shape::Box && second.kind == Shape::Box) return boxBox(first, second, out);
    if (first.kind == Shape::Round) return roundBox(first, second, out);
    // The arguments are swapped to suit roundBox, so its normal pushes the second shape out of the
    // first and has to be reversed.
    bool hit = roundBox(second, first, out);
    if (hit && out) out->normal = -out->normal;
    return hit;
}

bool containsPoint(const Shape& s, Vec3 p) {
    if (s.kind == Shape::Box) {
        Vec3 l = toLocal(s, p);
        return std::abs(l.x) <= s.half.x && std::abs(l.y) <= s.half.y && std::abs(l.z) <= s.half.z;
    }
    return distance(closestOnSegment(s.a, s.b, p), p) <= s.radius;
}

float rayDistance(const Shape& s, Vec3 origin, Vec3 dir, Vec3* normal) {
    // The surface counts as inside here, so a ray that starts exactly on it also gets -1.
    if (containsPoint(s, origin)) return -1;
    if (s.kind == Shape::Box) {
        Vec3 o = toLocal(s, origin), d = s.rotation.conjugate() * dir;
        // The ray is inside the box where its spans between the three pairs of faces overlap:
        // tNear is the latest entry so far, tFar the earliest exit.
        float tNear = -std::numeric_limits<float>::max(), tFar = std::numeric_limits<float>::max();
        int hitAxis = 0;
        float hitSign = 1;
        for (int i = 0; i < 3; ++i) {
            float oi = component(o, i), di = component(d, i), h = component(s.half, i);
            // Parallel to this pair of faces: the ray either misses outright or is unconstrained
            // by them, and dividing by di would be unsound.
            if (std::abs(di) < kTiny) {
                if (oi < -h || oi > h) return -1;
                continue;
            }
            // From -3 along +x with half size 1, t1 is 2 and t2 is 4, and the hit face looks
            // towards -x. A ray along -x meets the far side first, hence the swap and the opposite
            // sign.
            float t1 = (-h - oi) / di, t2 = (h - oi) / di;
            float sign = -1;
            if (t1 > t2) {
                std::swap(t1, t2);
                sign = 1;
            }
            if (t1 > tNear) {
                tNear = t1;
                hitAxis = i;
                hitSign = sign;
            }
            tFar = std::min(tFar, t2);
            if (tNear > tFar) return -1;
        }
        // The entry lies behind the origin, so the box does too.
        if (tNear < 0) return -1;
        if (normal) *normal = boxAxis(s, hitAxis) * hitSign;
        return tNear;
    }
    // A capsule: its two end spheres and the cylinder between them.
    float best = -1;
    auto consider = [&](float t) {
        if (t >= 0 && (best < 0 || t < best)) best = t;
    };
    consider(raySphere(s.a, s.radius, origin, dir));
    consider(raySphere(s.b, s.radius, origin, dir));
    Vec3 ab = s.b - s.a;
    float len = ab.length();
    if (len > kTiny) {
        Vec3 u = ab * (1 / len);
        Vec3 m = origin - s.a;
        // Dropping the parts along the axis turns the cylinder into a circle around the origin of
        // a plane, leaving a quadratic in t.
        Vec3 dPerp = dir - u * dot(dir, u), mPerp = m - u * dot(m, u);
        float a = dot(dPerp, dPerp), b = dot(mPerp, dPerp), c = dot(mPerp, mPerp) - s.radius * s.radius;
        float disc = b * b - a * c;
        // A ray along the axis has a near zero and cannot enter through the side; the end spheres
        // cover it.
        if (a > kTiny && disc >= 0) {
            float t = (-b - std::sqrt(disc)) / a;
            float along = dot(m + dir * t, u);
            // The quadratic describes an endless cylinder, so only hits between the segment's ends
            // count.
            if (along >= 0 && along <= len) consider(t);
        }
    }
    if (best >= 0 && normal) {
        Vec3 p = origin + dir * best;
        *normal = (p - closestOnSegment(s.a, s.b, p)).normalized();
    }
    return best;
}

} // namespace rt
