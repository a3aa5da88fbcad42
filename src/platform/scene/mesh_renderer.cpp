/*
 * Registers the two mesh renderers and works out the world-space box around what an object and its
 * children draw. drawnBounds() walks the tree through growByRenderers(), which sends skinned
 * renderers to growCharacter() and plain ones to growShape(); both merge their box through grow().
 * The box and the any flag are passed along the whole walk, and any tells whether the box holds a
 * result yet.
 */
#include "platform/scene/mesh_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/registry.h"
#include "platform/physics/collider.h"

namespace rt {

RT_CLASS(MeshRenderer) {
    cls.field("mesh", &MeshRenderer::mesh);
    cls.field("material", &MeshRenderer::material);
    cls.field("color", &MeshRenderer::color);
}

RT_CLASS(SkinnedMeshRenderer) {
    cls.field("mesh", &SkinnedMeshRenderer::mesh);
    cls.field("material", &SkinnedMeshRenderer::material);
    cls.field("color", &SkinnedMeshRenderer::color);
    cls.field("blendShapes", &SkinnedMeshRenderer::blendShapes);
}

} // namespace rt

namespace rt {
namespace {

constexpr float kFigureHeight = 1.9f; // a character without a body capsule, before scaling
constexpr float kFigureRadius = 0.45f;

// The first box replaces whatever the caller's box held, so it needs no starting value and a stale
// one cannot stretch the result.
void grow(DrawnBox& box, Vec3 lo, Vec3 hi, bool& any) {
    if (!any) {
        box = {lo, hi};
        any = true;
        return;
    }
    box.min = {std::min(box.min.x, lo.x), std::min(box.min.y, lo.y), std::min(box.min.z, lo.z)};
    box.max = {std::max(box.max.x, hi.x), std::max(box.max.y, hi.y), std::max(box.max.z, hi.z)};
}

void growShape(const GameObject& o, Vec3 half, DrawnBox& box, bool& any) {
    Vec3 s = o.lossyScale();
    Quat r = o.rotation();
    Vec3 axes[3] = {r * Vec3{half.x * s.x, 0, 0}, r * Vec3{0, half.y * s.y, 0}, r * Vec3{0, 0, half.z * s.z}};
    Vec3 e{0, 0, 0};
    // Summing the absolute parts of the three rotated half axes gives the half size of the upright
    // box around the turned one. A half size of 1 on each axis, turned 45 degrees about y, gives
    // 0.707 + 0.707 = 1.414 in x and z.
    for (const Vec3& a : axes) e += Vec3{std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)};
    Vec3 c = o.position();
    grow(box, c - e, c + e, any);
}

void growCharacter(const GameObject& o, DrawnBox& box, bool& any) {
    if (const CapsuleCollider* capsule = o.getComponentInParent<CapsuleCollider>();
        capsule && capsule->direction == 1) {
        const GameObject& body = capsule->gameObject();
        float height = capsule->height * body.lossyScale().y;
        Vec3 feet = body.transformPoint(capsule->center - Vec3{0, capsule->height * 0.5f, 0});
        // The width follows the height in the default figure's proportions, not the capsule's own
        // radius: a scaled height of 3.8 gives a radius of 0.9.
        float radius = kFigureRadius * height / kFigureHeight;
        grow(box, feet - Vec3{radius, 0, radius}, feet + Vec3{radius, height, radius}, any);
        return;
    }
    Vec3 s = o.lossyScale(), feet = o.position();
    float radius = kFigureRadius * std::fabs(s.x);
    grow(box, feet - Vec3{radius, 0, radius}, feet + Vec3{radius, kFigureHeight * std::fabs(s.y), radius},
         any);
}

void growByRenderers(const GameObject& o, DrawnBox& box, bool& any) {
    // An inactive object or a template ends the walk for its whole subtree, whereas a disabled
    // renderer below is skipped alone and the children are still visited.
    if (!o.activeInHierarchy() || o.isTemplate()) return;
    for (const Component* c : o.components()) {
        auto* mr = dynamic_cast<const MeshRenderer*>(c);
        if (!mr || !mr->enabled()) continue;
        if (dynamic_cast<const SkinnedMeshRenderer*>(c)) {
            growCharacter(o, box, any);
            continue;
        }
        // A mesh name that is not in kMeshShapes adds nothing to the box.
        for (const MeshShape& shape : kMeshShapes)
            if (shape.name == mr->mesh) growShape(o, shape.half, box, any);
    }
    for (size_t i = 0; i < o.childCount(); ++i) growByRenderers(o.child(i), box, any);
}

} // namespace

// When nothing is drawn this returns false and leaves out untouched, so check the result before
// reading the box.
bool drawnBounds(const GameObject& object, DrawnBox& out) {
    bool any = false;
    growByRenderers(object, out, any);
    return any;
}

} // namespace rt
