#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

/// One point where two colliders touch, in world space.
struct ContactPoint {
    Vec3 point;               ///< metres, on the other collider's surface
    Vec3 normal;              ///< unit; points from the other collider toward the receiver
    float separation = 0.0f;  ///< metres; negative while the shapes overlap
};

/// A collision as the receiving object hears it in onCollisionEnter: everything is about the
/// *other* side. Valid only during the call.
struct Collision {
    Collider* collider = nullptr;      ///< the other collider
    GameObject* gameObject = nullptr;  ///< the other collider's object
    Rigidbody* rigidbody = nullptr;    ///< the body carrying the other collider; null when static
    Vec3 relativeVelocity;             ///< m/s, the other side's velocity minus ours, before the step
    float relativeSpeed = 0.0f;        ///< m/s, length of relativeVelocity
    std::vector<ContactPoint> contacts;
};

}  // namespace engine
