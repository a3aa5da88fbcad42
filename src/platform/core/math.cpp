/*
 * Implements the vector, matrix and quaternion operations that the header only declares. Euler
 * angles and look directions meet in Mat3: one is read out of a matrix, the other is built as a
 * matrix and turned into a quaternion. Much of the branching guards against lengths, sines or
 * rounded cosines that would end in a division by zero or a NaN.
 */
#include "platform/core/math.h"

#include <algorithm>

namespace rt {

// Lands exactly on the target once it is within reach, so repeated calls never overshoot: from 0
// to 10 in steps of 3 gives 3, 6, 9, 10.
Vec3 moveTowards(Vec3 current, Vec3 target, float maxStep) {
    Vec3 d = target - current;
    float len = d.length();
    if (len <= maxStep || len < 1e-9f) return target;
    return current + d / len * maxStep;
}

// Direction and length are blended apart: halfway from (2,0,0) to (0,4,0) is a 45 degree turn at
// length 3, about (2.12, 2.12, 0).
Vec3 slerp(Vec3 a, Vec3 b, float t) {
    t = clamp01(t);
    float la = a.length(), lb = b.length();
    if (la < 1e-9f || lb < 1e-9f) return lerp(a, b, t);
    Vec3 na = a / la, nb = b / lb;
    // Rounding can carry the dot product just past 1, where acos gives NaN.
    float c = std::clamp(dot(na, nb), -1.0f, 1.0f);
    float angle = std::acos(c);
    float len = lerpf(la, lb, t);
    if (angle < 1e-5f) return lerp(na, nb, t).normalized() * len;
    Vec3 axis = cross(na, nb);
    if (axis.lengthSquared() < 1e-12f) {
        // Opposite directions: turn about any axis at right angles to a.
        axis = cross(na, std::fabs(na.x) < 0.9f ? Vec3::right() : Vec3::up());
    }
    Quat q = Quat::axisAngle(axis.normalized(), angle * t * kRad2Deg);
    return (q * na) * len;
}

Mat3 Mat3::transposed() const {
    Mat3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = m[j][i];
    return r;
}

Mat3 Mat3::operator*(const Mat3& o) const {
    Mat3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
    return r;
}

// Takes half the angle because rotating a vector applies the quaternion on both sides: 90 degrees
// about up gives about (0, 0.707, 0, 0.707).
Quat Quat::axisAngle(Vec3 axis, float degrees) {
    Vec3 n = axis.normalized();
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::euler(Vec3 d) {
    return axisAngle(Vec3::up(), d.y) * axisAngle(Vec3::right(), d.x) * axisAngle(Vec3::forward(), d.z);
}

Mat3 Quat::matrix() const {
    Mat3 r;
    float xx = x * x, yy = y * y, zz = z * z, xy = x * y, xz = x * z, yz = y * z, wx = w * x, wy = w * y,
          wz = w * z;
    r.m[0][0] = 1 - 2 * (yy + zz);
    r.m[0][1] = 2 * (xy - wz);
    r.m[0][2] = 2 * (xz + wy);
    r.m[1][0] = 2 * (xy + wz);
    r.m[1][1] = 1 - 2 * (xx + zz);
    r.m[1][2] = 2 * (yz - wx);
    r.m[2][0] = 2 * (xz - wy);
    r.m[2][1] = 2 * (yz + wx);
    r.m[2][2] = 1 - 2 * (xx + yy);
    return r;
}

// Each branch takes the root for a component that is not near zero, s being four times it, so the
// divisions stay accurate. A half turn about y has diagonal (-1, 1, -1): the third branch gets s =
// 4 and y = 1.
Quat Quat::fromMatrix(const Mat3& a) {
    const auto& m = a.m;
    float trace = m[0][0] + m[1][1] + m[2][2];
    Quat q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m[2][1] - m[1][2]) / s, (m[0][2] - m[2][0]) / s, (m[1][0] - m[0][1]) / s, 0.25f * s};
    } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
        float s = std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]) * 2;
        q = {0.25f * s, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s, (m[2][1] - m[1][2]) / s};
    } else if (m[1][1] > m[2][2]) {
        float s = std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]) * 2;
        q = {(m[0][1] + m[1][0]) / s, 0.25f * s, (m[1][2] + m[2][1]) / s, (m[0][2] - m[2][0]) / s};
    } else {
        float s = std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]) * 2;
        q = {(m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, 0.25f * s, (m[1][0] - m[0][1]) / s};
    }
    return q.normalized();
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.lengthSquared() < 1e-12f) return {};
    Vec3 r = cross(up, f);
    // With up along forward the cross product vanishes, so world forward stands in for up.
    if (r.lengthSquared() < 1e-12f) r = cross(Vec3::forward(), f);
    r = r.normalized();
    Vec3 u = cross(f, r);
    Mat3 m;
    // The basis vectors go in as columns, which makes the matrix carry world forward onto f.
    m.m[0][0] = r.x, m.m[1][0] = r.y, m.m[2][0] = r.z;
    m.m[0][1] = u.x, m.m[1][1] = u.y, m.m[2][1] = u.z;
    m.m[0][2] = f.x, m.m[1][2] = f.y, m.m[2][2] = f.z;
    return fromMatrix(m);
}

float wrapDegrees(float d) {
    float r = std::fmod(d, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative remainder plus 360 can round to 360 itself, which lies outside the range.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

Vec3 Quat::eulerAngles() const {
    Mat3 r = normalized().matrix();
    const auto& m = r.m;
    float sx = std::clamp(-m[1][2], -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(m[0][2], m[2][2]);
        ez = std::atan2(m[1][0], m[1][1]);
    } else {
        // Looking straight up or down, y and z turn about the same line and only their combination
        // can be recovered. It all goes to y: euler(90, 30, 20) reads back as about (90, 10, 0).
        ey = std::atan2(-m[2][0], m[0][0]);
        ez = 0;
    }
    auto clean = [](float deg) {
        float w = wrapDegrees(deg);
        // Snap tiny float noise around whole turns so 359.99997 reads back as 0.
        if (w > 359.9995f) w = 0;
        return w;
    };
    return {clean(ex * kRad2Deg), clean(ey * kRad2Deg), clean(ez * kRad2Deg)};
}

// Expects unit quaternions; the absolute value makes q and -q, which are the same rotation, zero
// degrees apart.
float angleBetween(Quat a, Quat b) {
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
}

Quat slerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // Negating b keeps its rotation but takes the shorter way round.
    if (d < 0) b = {-b.x, -b.y, -b.z, -b.w}, d = -d;
    // Below about 3.6 degrees of rotation sin(th) gets too small to divide by, and a renormalised
    // straight blend is close enough.
    if (d > 0.9995f)
        return Quat{lerpf(a.x, b.x, t), lerpf(a.y, b.y, t), lerpf(a.z, b.z, t), lerpf(a.w, b.w, t)}
            .normalized();
    float th = std::acos(d);
    float sa = std::sin((1 - t) * th) / std::sin(th), sb = std::sin(t * th) / std::sin(th);
    return {a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
}

} // namespace rt
