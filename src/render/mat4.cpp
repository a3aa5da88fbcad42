/*
 * Builds and combines the matrices that carry a point from object space to clip space: trs places
 * an object, view undoes the camera's placement, and perspective or orthographic projects. Vectors
 * are columns, so products read right to left: perspective * view * model applies the model first.
 * The builders start from the default Mat4, the identity, and leave the entries they do not write
 * to it.
 */
#include "render/mat4.h"

#include <cmath>

namespace rt::render {

// Applies `o` first, then this matrix. The sums go to a fresh matrix, so `a = a * b` works.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
    auto row = [&](int r) { return at(r, 0) * v.x + at(r, 1) * v.y + at(r, 2) * v.z + at(r, 3) * v.w; };
    return {row(0), row(1), row(2), row(3)};
}

// Takes w as 1, so translation counts, and drops the resulting w without dividing: right for trs
// and view matrices, while a perspective result needs the Vec4 product and a divide by w.
Vec3 Mat4::transformPoint(Vec3 p) const {
    Vec4 r = *this * Vec4{p.x, p.y, p.z, 1};
    return {r.x, r.y, r.z};
}

Mat4 Mat4::inverse() const {
    // Cofactor expansion; the renderer inverts a handful of matrices per frame at most.
    const float* a = m;
    float inv[16];
    // inv becomes the adjugate (the transposed cofactors) in the same column-major layout as m;
    // dividing it by the determinant gives the inverse.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // The limit is absolute, so tiny scales count as singular too: a uniform scale of 1e-7 has
    // determinant 1e-21. A fresh Mat4 is the identity, hence the explicit zeros.
    if (std::fabs(det) < 1e-20f) {
        for (float& v : r.m) v = 0;
        return r;
    }
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}

Mat4 Mat4::trs(Vec3 position, Quat rotation, Vec3 scale) {
    Mat3 rm = rotation.matrix();
    Mat4 r;
    const float s[3] = {scale.x, scale.y, scale.z};
    // Scaling column c stretches along the object's own axis c, before the rotation turns it.
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 3; ++c) r.at(row, c) = rm.m[row][c] * s[c];
    r.at(0, 3) = position.x;
    r.at(1, 3) = position.y;
    r.at(2, 3) = position.z;
    return r;
}

// The inverse of trs(position, rotation, one) without a general inverse: a rotation's transpose
// undoes it, and the move becomes -position turned by that transpose.
Mat4 Mat4::view(Vec3 position, Quat rotation) {
    Mat3 rt = rotation.matrix().transposed();
    Mat4 r;
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 3; ++c) r.at(row, c) = rt.m[row][c];
    Vec3 t = rt * (-position);
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Mat4 Mat4::perspective(float fovDegrees, float aspect, float nearPlane, float farPlane) {
    // Half the view's height at distance 1 is tan(fov / 2), so 90 degrees gives f = 1, and an
    // aspect of 2 then halves x.
    float f = 1.0f / std::tan(fovDegrees * kDeg2Rad * 0.5f);
    Mat4 r;
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    // With near 1 and far 3 these two entries are 2 and -3: z = 1 gives -1 over w = 1, and z = 3
    // gives 3 over w = 3. The planes must differ.
    r.at(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
    r.at(2, 3) = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
    // Puts view z in w, so the GPU's divide shrinks far things; the identity's 1 at (3, 3) must
    // go, or w would be z + 1.
    r.at(3, 2) = 1;
    r.at(3, 3) = 0;
    return r;
}

Mat4 Mat4::orthographic(float left, float right, float bottom, float top) {
    Mat4 r;
    r.at(0, 0) = 2.0f / (right - left);
    r.at(1, 1) = 2.0f / (top - bottom);
    r.at(2, 2) = 0;
    // With left 0 and right 200, x = 50 becomes 0.5 - 1 = -0.5. Passing a bottom larger than top
    // flips y.
    r.at(0, 3) = -(right + left) / (right - left);
    r.at(1, 3) = -(top + bottom) / (top - bottom);
    return r;
}

} // namespace rt::render
