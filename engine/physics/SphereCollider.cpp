/*
 * Registers, sets and reports the radius of a sphere collider.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

namespace engine {

void SphereCollider::describe(Fields<SphereCollider>& f) {
    describeCollider(f);
    f.field("radius", &SphereCollider::radius_).above(0.0, 1e5);  // m
}

void SphereCollider::setRadius(float radius) {
    radius_ = std::max(radius, 0.001f);
    shapeChanged();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    // The floor applies here too, since the described field reaches radius_ without setRadius:
    // -0.5 gives 0.5.
    s.radius = std::max(std::fabs(radius_), 0.001f);
    return s;
}

}  // namespace engine
