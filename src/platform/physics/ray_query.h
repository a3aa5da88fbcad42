// Inside the physics step (game code includes physics.h): the first collider of the scene along a ray.
#pragma once

#include "platform/core/math.h"

namespace rt {

class PhysicsScene;
class World;
struct RaycastHit;

bool castRay(PhysicsScene& scene, World& world, Vec3 origin, Vec3 direction, float maxDistance,
             RaycastHit* hit);

} // namespace rt
