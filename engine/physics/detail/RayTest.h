#pragma once
// Private to engine/physics and engine/vehicle: ray tests through the world's broad phase.

#include "engine/physics/detail/BulletWorld.h"

namespace engine::detail {

/// The same answers as btCollisionWorld::rayTest, with boxes met by an exact slab test instead
/// of Bullet's general convex cast (a few hundred instructions instead of about nine thousand:
/// the wheels' rays meet the ground box four times a step). Other shapes go to Bullet's test.
/// A ray that starts inside a box does not hit it, as with Bullet's own test.
void rayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& result);

}  // namespace engine::detail
