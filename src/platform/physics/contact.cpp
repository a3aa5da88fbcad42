#include "platform/physics/contact.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/float4.h"
#include "platform/physics/geometry.h"

namespace rt {

using namespace geometry;

namespace {

void add(Manifold& m, Vec3 onA, Vec3 onB) {
    if (m.count >= 4) return;
    m.points[m.count++] = {onA, onB, dot(onB - onA, m.normal)};
}

bool roundRound(const Shape& a, const Shape& b, float margin, Manifold& m) {
    Vec3 ca, cb;
    closestBetweenSegments(a.a, a.b, b.a, b.b, ca, cb);
    Vec3 d = cb - ca;
    float dist = d.length();
    if (dist - a.radius - b.radius > margin) return false;
    m.normal = dist > kTiny ? d * (1 / dist) : Vec3{0, 1, 0};
    add(m, ca + m.normal * a.radius, cb - m.normal * b.radius);
    Vec3 ua = a.b - a.a, ub = b.b - b.a;
    if (ua.length() > kTiny && ub.length() > kTiny &&
        cross(ua.normalized(), ub.normalized()).length() < 0.02f) {
        // Parallel cores: the ends of their shared stretch.
        for (Vec3 end : {b.a, b.b}) {
            Vec3 onCore = closestOnSegment(a.a, a.b, end);
            Vec3 back = closestOnSegment(b.a, b.b, onCore);
            if (distance(onCore, ca) < 0.01f || distance(back, cb) < 0.01f) continue;
            if (distance(back, onCore) - a.radius - b.radius <= margin)
                add(m, onCore + m.normal * a.radius, back - m.normal * b.radius);
        }
    }
    return true;
}

// A sphere of the round shape at core point p against the box: normal from the box outward, the
// surface points, and the separation. False beyond the margin.
bool sphereBox(const Shape& box, Vec3 p, float radius, float margin, Vec3& normal, Vec3& onBox,
               Vec3& onRound) {
    Vec3 l = toLocal(box, p);
    Vec3 inside = clampToBox(box, l);
    Vec3 gap = l - inside;
    float dist = gap.length();
    if (dist > kTiny) {
        if (dist - radius > margin) return false;
        normal = box.rotation * (gap * (1 / dist));
        onBox = box.rotation * inside + box.a;
    } else {
        // The core is inside the box: out through the nearest face.
        int best = 0;
        float room = std::numeric_limits<float>::max();
        for (int i = 0; i < 3; ++i) {
            float r = component(box.half, i) - std::abs(component(l, i));
            if (r < room) {
                room = r;
                best = i;
            }
        }
        normal = boxAxis(box, best) * (component(l, best) >= 0 ? 1.0f : -1.0f);
        onBox = p + normal * room;
    }
    onRound = p - normal * radius;
    return true;
}

// A round shape (first) against a box (second).
bool roundBox(const Shape& round, const Shape& box, float margin, Manifold& m) {
    Vec3 nearest = segmentPointNearestBox(box, round.a, round.b, 24);
    Vec3 normal, onBox, onRound;
    if (!sphereBox(box, nearest, round.radius, margin, normal, onBox, onRound)) return false;
    m.normal = -normal;
    add(m, onRound, onBox);
    if (distance(round.a, round.b) > kTiny) {
        // A capsule lying on a face also rests on its ends.
        for (Vec3 end : {round.a, round.b}) {
            if (distance(end, nearest) < 0.01f) continue;
            Vec3 n, b, r;
            if (sphereBox(box, end, round.radius, margin, n, b, r) && dot(n, normal) > 0.95f) add(m, r, b);
        }
    }
    return true;
}

// The four corners of a box's face along axis i, side s (+1/-1).
void faceCorners(const Shape& box, const BoxAxes& axes, int i, float s, Vec3 out[4]) {
    int j = (i + 1) % 3, k = (i + 2) % 3;
    Vec3 c = box.a + axes.turned[i] * (s * component(box.half, i));
    Vec3 u = axes.turned[j] * component(box.half, j), v = axes.turned[k] * component(box.half, k);
    out[0] = c + u + v;
    out[1] = c - u + v;
    out[2] = c - u - v;
    out[3] = c + u - v;
}

// Room for the corners of a clipped face. A corner exactly on a clipping plane may come out twice
// (once kept, once as the crossing), so aligned boxes give more than the eight a square cut by four
// lines has; corners beyond the room are dropped rather than written past it.
constexpr int kMaxCorners = 16;

// Keeps the part of the polygon on the side dot(p, n) <= d.
int clipPolygon(const Vec3* in, int count, Vec3 n, float d, Vec3 (&out)[kMaxCorners]) {
    if (count == 0) return 0;
    int k = 0;
    // Each corner's level is worked out once, as the end of one edge and the start of the next.
    const float first = dot(in[0], n) - d;
    float dp = first;
    for (int i = 0; i < count; ++i) {
        Vec3 p = in[i];
        bool last = i + 1 == count;
        float dq = last ? first : dot(in[i + 1], n) - d;
        if (dp <= 0 && k < kMaxCorners) out[k++] = p;
        if ((dp < 0) != (dq < 0) && std::abs(dp - dq) > kTiny && k < kMaxCorners) {
            Vec3 q = in[last ? 0 : i + 1];
            out[k++] = p + (q - p) * (dp / (dp - dq));
        }
        dp = dq;
    }
    return k;
}

struct OrientedBox {
    const Shape& shape;
    const BoxAxes& axes;
};

// The reference face of `ref` along axis i faces `inc` with normal n (outward); clip the face of
// `inc` most opposed to n against it. Points are written as (onRef, onInc).
void faceContact(OrientedBox ref, int i, Vec3 n, OrientedBox inc, float margin, bool refIsA, Manifold& m) {
    int best = 0;
    float mostOpposed = 0;
    for (int a = 0; a < 3; ++a) {
        float d = dot(inc.axes.turned[a], n);
        if (std::abs(d) > std::abs(mostOpposed)) {
            mostOpposed = d;
            best = a;
        }
    }
    Vec3 poly[kMaxCorners], tmp[kMaxCorners];
    faceCorners(inc.shape, inc.axes, best, mostOpposed > 0 ? -1.0f : 1.0f, poly);
    int count = 4;
    for (int side = 1; side <= 2 && count > 0; ++side) {
        int j = (i + side) % 3;
        Vec3 ax = ref.axes.turned[j];
        float h = component(ref.shape.half, j), c = dot(ref.shape.a, ax);
        count = clipPolygon(poly, count, ax, c + h, tmp);
        count = clipPolygon(tmp, count, -ax, -(c - h), poly);
    }
    float faceLevel = dot(ref.shape.a, n) + component(ref.shape.half, i);
    // The corners within the margin, moved to the front of the clipped face in their order.
    Vec3* kept = poly;
    float sep[kMaxCorners];
    int k = 0;
    for (int p = 0; p < count; ++p) {
        float s = dot(poly[p], n) - faceLevel;
        if (s <= margin) {
            kept[k] = poly[p];
            sep[k++] = s;
        }
    }
    if (k == 0) return;
    // At most four: the deepest, the one farthest from it, then those spreading the patch most.
    int chosen[4], n4 = 0;
    int deepest = 0;
    for (int p = 1; p < k; ++p)
        if (sep[p] < sep[deepest]) deepest = p;
    chosen[n4++] = deepest;
    auto pick = [&](auto score) {
        int bestP = -1;
        float bestS = -1;
        for (int p = 0; p < k; ++p) {
            bool used = false;
            for (int c = 0; c < n4; ++c) used = used || chosen[c] == p;
            float s = used ? -1 : score(kept[p]);
            if (s > bestS + kTiny) {
                bestS = s;
                bestP = p;
            }
        }
        if (bestP >= 0 && bestS > 1e-6f) chosen[n4++] = bestP;
    };
    if (k > 1) pick([&](Vec3 p) { return (p - kept[chosen[0]]).lengthSquared(); });
    if (n4 > 1)
        pick([&](Vec3 p) { return cross(kept[chosen[1]] - kept[chosen[0]], p - kept[chosen[0]]).length(); });
    if (n4 > 2)
        pick([&](Vec3 p) {
            float best = 0;
            for (int a = 0; a < 3; ++a) {
                Vec3 e0 = kept[chosen[a]], e1 = kept[chosen[(a + 1) % 3]];
                Vec3 side = cross(e1 - e0, p - e0);
                Vec3 facing = cross(kept[chosen[1]] - kept[chosen[0]], kept[chosen[2]] - kept[chosen[0]]);
                if (dot(side, facing) < 0) best = std::max(best, side.length());
            }
            return best;
        });
    m.normal = refIsA ? n : -n;
    for (int c = 0; c < n4; ++c) {
        Vec3 onInc = kept[chosen[c]];
        Vec3 onRef = onInc - n * sep[chosen[c]];
        if (refIsA)
            add(m, onRef, onInc);
        else
            add(m, onInc, onRef);
    }
}

// Two boxes seen from each other, for the separating-axis test. Axes are numbered 0-2 for a's faces,
// 3-5 for b's and 6 + 3i + j for the edge pair of a's axis i and b's axis j.
struct BoxGap {
    const BoxAxes& ua;
    const BoxAxes& ub;
    Vec3 between;
    float ha[3], hb[3];

    BoxGap(const Shape& a, const BoxAxes& axesA, const Shape& b, const BoxAxes& axesB)
        : ua(axesA), ub(axesB),
          between(b.a - a.a), ha{a.half.x, a.half.y, a.half.z}, hb{b.half.x, b.half.y, b.half.z} {}

    // |dot| of a pair of axes, padded so that parallel edges do not read as separating.
    float absDot(int i, int j) const { return std::abs(dot(ua.column[i], ub.column[j])) + 1e-6f; }
    float faceA(int i, const float row[3]) const {
        float rb = hb[0] * row[0] + hb[1] * row[1] + hb[2] * row[2];
        return std::abs(dot(between, ua.column[i])) - ha[i] - rb;
    }
    float faceB(int j, const float column[3]) const {
        float ra = ha[0] * column[0] + ha[1] * column[1] + ha[2] * column[2];
        return std::abs(dot(between, ub.column[j])) - ra - hb[j];
    }
    // The gaps along a's axis i crossed with each of b's, in lanes 0-2 (the fourth idle), each the
    // sums of working it out alone. `given` marks the lanes whose two edges are not too near
    // parallel to give an axis.
    [[gnu::always_inline]] Float4 edges(int i, Mask4& given) const {
        Vec3 u = ua.column[i];
        const Vec3* v = ub.column;
        Float4 vx{v[0].x, v[1].x, v[2].x, 0}, vy{v[0].y, v[1].y, v[2].y, 0}, vz{v[0].z, v[1].z, v[2].z, 0};
        Float4 cx = all(u.y) * vz - all(u.z) * vy, cy = all(u.z) * vx - all(u.x) * vz,
               cz = all(u.x) * vy - all(u.y) * vx;
        Float4 squared = cx * cx + cy * cy + cz * cz;
        Float4 len{std::sqrt(squared[0]), std::sqrt(squared[1]), std::sqrt(squared[2]), 0};
        given = ~(len < all(1e-3f));
        Float4 inverse = all(1) / len;
        Float4 ax = cx * inverse, ay = cy * inverse, az = cz * inverse;
        auto along = [&](Vec3 w) { return absolute(all(w.x) * ax + all(w.y) * ay + all(w.z) * az); };
        Float4 ra{}, rb{};
        for (int k = 0; k < 3; ++k) {
            ra += all(ha[k]) * along(ua.column[k]);
            rb += all(hb[k]) * along(v[k]);
        }
        return along(between) - ra - rb;
    }
    // Whether the numbered axis alone keeps the boxes more than `margin` apart.
    bool separates(int axis, float margin) const {
        if (axis < 3) {
            float row[3] = {absDot(axis, 0), absDot(axis, 1), absDot(axis, 2)};
            return faceA(axis, row) > margin;
        }
        if (axis < 6) {
            int j = axis - 3;
            float column[3] = {absDot(0, j), absDot(1, j), absDot(2, j)};
            return faceB(j, column) > margin;
        }
        Mask4 given;
        Float4 s = edges((axis - 6) / 3, given);
        int j = (axis - 6) % 3;
        return given[j] && s[j] > margin;
    }
};

[[gnu::always_inline]] inline bool boxBox(const Shape& a, const BoxAxes& axesA, const Shape& b,
                                          const BoxAxes& axesB, float margin, int* separating, Manifold& m) {
    BoxGap gap(a, axesA, b, axesB);
    // Any axis that separates gives the same answer as the first one the full test would meet.
    if (separating && *separating >= 0 && gap.separates(*separating, margin)) return false;
    auto apart = [&](int axis) {
        if (separating) *separating = axis;
        return false;
    };
    float absDot[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) absDot[i][j] = gap.absDot(i, j);
    float faceA = -std::numeric_limits<float>::max(), faceB = faceA, edge = faceA;
    int faceAi = 0, faceBi = 0, edgeI = -1, edgeJ = -1;
    for (int i = 0; i < 3; ++i) {
        float s = gap.faceA(i, absDot[i]);
        if (s > margin) return apart(i);
        if (s > faceA) faceA = s, faceAi = i;
    }
    for (int j = 0; j < 3; ++j) {
        float column[3] = {absDot[0][j], absDot[1][j], absDot[2][j]};
        float s = gap.faceB(j, column);
        if (s > margin) return apart(3 + j);
        if (s > faceB) faceB = s, faceBi = j;
    }
    for (int i = 0; i < 3; ++i) {
        Mask4 given;
        Float4 gaps = gap.edges(i, given);
        for (int j = 0; j < 3; ++j) {
            if (!given[j]) continue;
            float s = gaps[j];
            if (s > margin) return apart(6 + 3 * i + j);
            if (s > edge) edge = s, edgeI = i, edgeJ = j;
        }
    }
    if (separating) *separating = -1;
    const Vec3* ta = axesA.turned;
    const Vec3* tb = axesB.turned;
    Vec3 between = gap.between;
    // Faces are preferred unless an edge pair separates clearly more: that keeps resting boxes on
    // stable face contacts.
    constexpr float kBias = 0.02f;
    if (edgeI >= 0 && edge > std::max(faceA, faceB) + kBias) {
        Vec3 n = cross(ta[edgeI], tb[edgeJ]).normalized();
        if (dot(n, between) < 0) n = -n;
        Vec3 ea = a.a, eb = b.a;
        for (int k = 0; k < 3; ++k) {
            if (k != edgeI) ea += ta[k] * (component(a.half, k) * (dot(ta[k], n) > 0 ? 1.0f : -1.0f));
            if (k != edgeJ) eb += tb[k] * (component(b.half, k) * (dot(tb[k], n) > 0 ? -1.0f : 1.0f));
        }
        Vec3 da = ta[edgeI] * component(a.half, edgeI), db = tb[edgeJ] * component(b.half, edgeJ);
        Vec3 pa, pb;
        closestBetweenSegments(ea - da, ea + da, eb - db, eb + db, pa, pb);
        m.normal = n;
        add(m, pa, pb);
        m.points[0].separation = edge;
        return true;
    }
    if (faceB > faceA + kBias) {
        Vec3 n = tb[faceBi];
        if (dot(n, between) > 0) n = -n; // outward from b toward a
        faceContact({b, axesB}, faceBi, n, {a, axesA}, margin, false, m);
    } else {
        Vec3 n = ta[faceAi];
        if (dot(n, between) < 0) n = -n;
        faceContact({a, axesA}, faceAi, n, {b, axesB}, margin, true, m);
    }
    return m.count > 0;
}

// Two boxes of which at least one comes without its axes; out of line, so the axes made here take no
// room on the step's path.
[[gnu::noinline]] bool collideWorkingOutAxes(const Shape& a, const Shape& b, float margin, Manifold& out,
                                             const BoxHints& hints) {
    BoxAxes ownA = hints.a ? *hints.a : boxAxes(a), ownB = hints.b ? *hints.b : boxAxes(b);
    return collide(a, b, margin, out, {&ownA, &ownB, hints.separating});
}

} // namespace

bool collide(const Shape& a, const Shape& b, float margin, Manifold& out, const BoxHints& hints) {
    out.count = 0;
    bool hit;
    if (a.kind == Shape::Round && b.kind == Shape::Round) {
        hit = roundRound(a, b, margin, out);
    } else if (a.kind == Shape::Box && b.kind == Shape::Box) {
        // The step hands both boxes' axes in; only other callers pay for working them out.
        if (!hints.a || !hints.b) return collideWorkingOutAxes(a, b, margin, out, hints);
        hit = boxBox(a, *hints.a, b, *hints.b, margin, hints.separating, out);
    } else if (a.kind == Shape::Round) {
        hit = roundBox(a, b, margin, out);
    } else {
        hit = roundBox(b, a, margin, out);
        out.normal = -out.normal;
        for (int i = 0; i < out.count; ++i) std::swap(out.points[i].onA, out.points[i].onB);
    }
    return hit && out.count > 0;
}

} // namespace rt
