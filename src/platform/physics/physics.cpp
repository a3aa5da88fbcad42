#include "platform/physics/physics.h"

#include "platform/core/world.h"
#include "platform/physics/physics_system.h"

namespace rt {

void installPhysics(Engine& engine) {
    if (!engine.system<PhysicsSystem>()) engine.addSystem(std::make_unique<PhysicsSystem>());
}

bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit) {
    // Asked many times a frame: the engine is found once.
    Engine* engine = Engine::current();
    PhysicsSystem* physics = engine ? PhysicsSystem::of(*engine) : nullptr;
    return physics && physics->raycast(engine->world(), origin, direction, maxDistance, hit);
}

} // namespace rt
