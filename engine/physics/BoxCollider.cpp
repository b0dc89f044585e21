/*
 * Registers a box's edge lengths as a designer field and hands them to the physics world, raising
 * edges below 1 mm.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>

namespace engine {

void BoxCollider::describe(Fields<BoxCollider>& f) {
    describeCollider(f);
    f.field("size", &BoxCollider::size_).above(0.0, 1e5);  // m, each edge
}

void BoxCollider::setSize(Vec3 size) {
    size_ = {std::max(size.x, 0.001f), std::max(size.y, 0.001f), std::max(size.z, 0.001f)};
    shapeChanged();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    // A negative edge is mirrored before the floor applies: -2 gives 2, while 0 gives 0.001.
    s.size = {std::max(std::fabs(size_.x), 0.001f), std::max(std::fabs(size_.y), 0.001f),
              std::max(std::fabs(size_.z), 0.001f)};
    return s;
}

}  // namespace engine
