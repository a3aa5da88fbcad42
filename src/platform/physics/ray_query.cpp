#include "platform/physics/ray_query.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_scene.h"

namespace rt {
bool castRay(PhysicsScene& scene, World& world, Vec3 origin, Vec3 direction, float maxDistance,
             RaycastHit* hit) {
    float len = direction.length();
    if (len < 1e-9f || !(maxDistance > 0)) return false;
    scene.refresh(world);
    Vec3 dir = direction * (1 / len);
    // Whatever the ray can hit lies in the box around its length.
    Vec3 end = origin + dir * maxDistance;
    Bounds reach =
        paddedForRays({{std::min(origin.x, end.x), std::min(origin.y, end.y), std::min(origin.z, end.z)},
                       {std::max(origin.x, end.x), std::max(origin.y, end.y), std::max(origin.z, end.z)}});
    float best = -1;
    const std::vector<Ref<Collider>>& colliders = scene.colliders();
    for (size_t i = 0; i < colliders.size(); ++i) {
        Collider* c = colliders[i].get();
        if (c->ignoreRaycast || !inScene(*c) || c->gameObject().destroyed()) continue;
        const Shape& shape = scene.shapeOf(i, *c);
        if (!reach.overlaps(scene.cached(i).bounds)) continue;
        Vec3 normal;
        float t = rayDistance(shape, origin, dir, &normal);
        if (t < 0 || t > maxDistance || (best >= 0 && t >= best)) continue;
        best = t;
        if (hit) {
            Rigidbody* body = c->attachedRigidbody();
            hit->object = ObjectRef(body ? &body->gameObject() : &c->gameObject());
            hit->point = origin + dir * t;
            hit->normal = normal;
            hit->distance = t;
            hit->collider = Ref<Collider>(c);
        }
    }
    return best >= 0;
}

} // namespace rt
