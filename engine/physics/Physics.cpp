#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

std::optional<RaycastHit> Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, bool hitTriggers,
                                           std::uint32_t layerMask) {
    return PhysicsWorld::instance().raycast(origin, direction, maxDistance, hitTriggers, layerMask);
}

std::optional<RaycastHit> Physics::sphereCastStatic(Vec3 origin, float radius, Vec3 direction,
                                                    float maxDistance) {
    // A camera in a scene without physics has nothing to meet: no world is made for it.
    PhysicsWorld* world = Engine::current().subsystem<PhysicsWorld>();
    if (!world) return std::nullopt;
    return world->sphereCastStatic(origin, radius, direction, maxDistance);
}

Vec3 Physics::gravity() { return PhysicsWorld::instance().gravity(); }

void Physics::setGravity(Vec3 g) { PhysicsWorld::instance().setGravity(g); }

}  // namespace engine
