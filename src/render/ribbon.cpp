#include "render/ribbon.h"

namespace rt::render {
namespace {

// Half-width offset at point i: across the local direction of the line and the view ray, so the
// ribbon shows its face to the camera everywhere along a curve.
Vec3 sideAt(const std::vector<Vec3>& p, size_t i, float halfWidth, Vec3 eye) {
    Vec3 along = p[i == p.size() - 1 ? i : i + 1] - p[i == 0 ? 0 : i - 1];
    Vec3 side = cross(along, p[i] - eye).normalized();
    if (side == Vec3::zero()) side = cross(along, Vec3::up()).normalized();
    if (side == Vec3::zero()) side = Vec3::right();
    return side * halfWidth;
}

} // namespace

void addRibbon(const std::vector<Vec3>& points, float width, Color color, Vec3 eye,
               std::vector<RibbonVertex>& out) {
    if (points.size() < 2 || width <= 0) return;
    float half = width * 0.5f;
    Vec3 prev = sideAt(points, 0, half, eye);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Vec3 next = sideAt(points, i + 1, half, eye);
        Vec3 a = points[i] - prev, b = points[i] + prev, c = points[i + 1] + next, d = points[i + 1] - next;
        for (Vec3 v : {a, b, c, a, c, d}) out.push_back({v, color});
        prev = next;
    }
}

} // namespace rt::render
