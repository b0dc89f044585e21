#pragma once
// Private to engine/physics: a collider's Bullet shape, from its component's geometry.

#include "engine/physics/detail/BulletWorld.h"

namespace engine {
struct ColliderShape;
}

namespace engine::detail {

/// Builds the Bullet shape of a collider record from its component: box, sphere, capsule, a
/// triangle mesh (its hull when a simulated body carries it). Reads the trigger flag, layer and
/// mask too. A broken mesh logs one line and leaves the record without a shape (it collides with
/// nothing).
class ShapeBuilder {
public:
    static void build(ColliderRec& r);

private:
    static void buildMesh(ColliderRec& r, const ColliderShape& s, Vec3 scale);
    static void subdivide(std::vector<btScalar>& verts, std::vector<int>& indices);
};

}  // namespace engine::detail
