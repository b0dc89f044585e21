#pragma once

#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

/// The closest surface a ray met.
struct RaycastHit {
    Vec3 point;                      ///< world metres
    Vec3 normal;                     ///< unit, the surface's outward normal at `point`
    float distance = 0.0f;           ///< metres from the ray's origin
    Collider* collider = nullptr;    ///< never null in a returned hit
    Rigidbody* rigidbody = nullptr;  ///< the body carrying `collider`; null when it is static
    /// The object carrying the hit collider's body, or the collider's own object when static.
    GameObject* bodyObject = nullptr;
    /// The hit collider's own object.
    [[nodiscard]] GameObject* gameObject() const;
};

}  // namespace engine
