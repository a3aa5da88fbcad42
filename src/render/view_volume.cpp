#include "render/view_volume.h"

#include <cmath>
#include <initializer_list>

namespace rt::render {

ViewVolume viewVolumeOf(const Mat4& vp) {
    // A point is seen where -w <= x, y, z <= w in clip space: each bound is a row of the matrix
    // plus or minus the last row.
    auto row = [&vp](int r) { return Vec4{vp.at(r, 0), vp.at(r, 1), vp.at(r, 2), vp.at(r, 3)}; };
    const Vec4 w = row(3);
    ViewVolume volume;
    int n = 0;
    for (int r = 0; r < 3; ++r)
        for (float side : {1.0f, -1.0f}) {
            const Vec4 a = row(r);
            Vec4 p{w.x + side * a.x, w.y + side * a.y, w.z + side * a.z, w.w + side * a.w};
            const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
            // A bound that does not depend on the position (a broken camera) leaves nothing out.
            p = length > 0 ? Vec4{p.x / length, p.y / length, p.z / length, p.w / length} : Vec4{};
            volume.planes[n++] = p;
        }
    return volume;
}

bool mayShow(const ViewVolume& volume, Vec3 centre, float radius) {
    for (const Vec4& p : volume.planes)
        if (p.x * centre.x + p.y * centre.y + p.z * centre.z + p.w < -radius) return false;
    return true;
}

float worldReach(const Mat4& model, float reach) {
    // The sum of the squared entries bounds the largest stretch of any matrix, sheared ones included
    // (a figure's limbs are placed under their parents' uneven scales).
    float sum = 0;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) sum += model.at(r, c) * model.at(r, c);
    return std::sqrt(sum) * reach;
}

} // namespace rt::render
