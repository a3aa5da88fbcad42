#include "render/shadows.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/mesh_renderer.h"

namespace rt::render {
namespace {

constexpr float kFadeHeight = 6;    // world units above the surface where a shadow is gone
constexpr float kMaxCasterSize = 3; // wider objects are scenery, not casters
constexpr float kLift = 0.02f;      // above the surface, clear of its depth

Vec3 halfSize(MeshKind kind) { return kMeshShapes[static_cast<int>(kind)].half; }

} // namespace

Box boundsOf(const MeshInstance& m) {
    Vec3 h = halfSize(m.mesh);
    Vec3 c{m.model.at(0, 3), m.model.at(1, 3), m.model.at(2, 3)};
    auto extent = [&](int row) {
        return std::fabs(m.model.at(row, 0)) * h.x + std::fabs(m.model.at(row, 1)) * h.y +
               std::fabs(m.model.at(row, 2)) * h.z;
    };
    Vec3 e{extent(0), extent(1), extent(2)};
    return {c - e, c + e};
}

bool isReceiver(const MeshInstance& m) { return m.mesh == MeshKind::Cube || m.mesh == MeshKind::Plane; }

bool isCaster(const MeshInstance& m, const Box& b) {
    if (m.shading != Shading::Lit || m.mesh == MeshKind::Plane || m.mesh == MeshKind::Quad) return false;
    return b.max.x - b.min.x <= kMaxCasterSize && b.max.z - b.min.z <= kMaxCasterSize &&
           b.max.y - b.min.y > 0.05f;
}

void addBlobShadow(const std::vector<Box>& receivers, Vec3 centre, float bottom, float radius,
                   std::vector<BlobShadow>& out) {
    constexpr float kTolerance = 0.05f; // a caster resting on a surface may dip into it a little
    const Box* best = nullptr;
    for (const Box& r : receivers) {
        if (centre.x < r.min.x || centre.x > r.max.x || centre.z < r.min.z || centre.z > r.max.z) continue;
        if (r.max.y > bottom + kTolerance) continue;
        if (!best || r.max.y > best->max.y) best = &r;
    }
    if (!best) return;
    float height = std::max(0.0f, bottom - best->max.y);
    float alpha = 0.45f * (1 - std::min(1.0f, height / kFadeHeight));
    if (alpha <= 0.01f) return;
    out.push_back({{centre.x, best->max.y + kLift, centre.z}, radius * (1 + height * 0.15f), alpha});
}

} // namespace rt::render
