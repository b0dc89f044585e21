/*
 * Registers a capsule's radius, height and axis as designer fields and turns them into a shape
 * whose height, radius and axis fit together.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

namespace engine {

void CapsuleCollider::describe(Fields<CapsuleCollider>& f) {
    describeCollider(f);
    f.field("radius", &CapsuleCollider::radius_)
        .above(0.0, 1e5)  // m
        .field("height", &CapsuleCollider::height_)
        .range(0.0, 1e5)  // m, end to end
        .field("direction", &CapsuleCollider::direction_)
        .range(0, 2);  // the axis: X, Y or Z
}

void CapsuleCollider::setRadius(float radius) {
    radius_ = std::max(radius, 0.001f);
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    height_ = std::max(height, 0.0f);
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    direction_ = std::clamp(axis, 0, 2);
    shapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = std::max(std::fabs(radius_), 0.001f);
    // The hemispheres take up one radius at each end, so the radius must be settled first: radius
    // 0.5 with height 0.6 gives 1.0, a sphere.
    s.height = std::max(std::fabs(height_), 2.0f * s.radius);
    s.axis = std::clamp(direction_, 0, 2);
    return s;
}

}  // namespace engine
