// 4x4 matrices for the GPU: column-major, as GLSL reads them. The view space is the game's own
// left-handed one (+z forward), so the projection maps z in [near, far] to clip depth [-1, 1].
#pragma once

#include "platform/core/math.h"

namespace rt::render {

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; // m[column * 4 + row]

    float& at(int row, int column) { return m[column * 4 + row]; }
    float at(int row, int column) const { return m[column * 4 + row]; }
    Mat4 operator*(const Mat4& o) const;
    Vec4 operator*(Vec4 v) const;
    Vec3 transformPoint(Vec3 p) const;
    // Zero matrix when the matrix has no inverse.
    Mat4 inverse() const;

    // Translation * rotation * scale.
    static Mat4 trs(Vec3 position, Quat rotation, Vec3 scale);
    // World to view for a camera placed at `position` turned by `rotation`.
    static Mat4 view(Vec3 position, Quat rotation);
    // Vertical field of view in degrees; aspect is width / height.
    static Mat4 perspective(float fovDegrees, float aspect, float nearPlane, float farPlane);
    // Maps x in [left, right] and y in [bottom, top] to clip space, z to 0.
    static Mat4 orthographic(float left, float right, float bottom, float top);
};

} // namespace rt::render
