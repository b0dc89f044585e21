#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

/// Scene queries and settings of the running engine's physics world (created on first use).
class Physics {
public:
    static constexpr std::uint32_t kAllLayers = 0xffffffffu;

    /// The closest collider hit by a ray from `origin` along `direction` (need not be unit length)
    /// within `maxDistance` metres; a surface exactly `maxDistance` away counts. Trigger colliders
    /// are hit only when `hitTriggers` is true. Only colliders whose layer bit is in `layerMask`
    /// count. Sees every collider at its pose of the last physics step, plus those added since.
    /// Empty for a zero direction or a non-positive distance.
    [[nodiscard]] static std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                           bool hitTriggers = false,
                                                           std::uint32_t layerMask = kAllLayers);

    /// The first static collider (one on no body: ground, walls, buildings) met by a sphere of
    /// `radius` metres swept from `origin` along `direction` within `maxDistance` metres; bodies
    /// and triggers never count. The hit's `distance` is how far the sphere's centre travelled
    /// (0 .. maxDistance) and `point` the surface touched. Empty for a zero direction or a
    /// non-positive distance or radius, and when the engine has no physics world.
    /// Allocates nothing: cameras call it every frame.
    [[nodiscard]] static std::optional<RaycastHit> sphereCastStatic(Vec3 origin, float radius, Vec3 direction,
                                                                    float maxDistance);

    /// m/s², default (0, -9.81, 0).
    [[nodiscard]] static Vec3 gravity();
    static void setGravity(Vec3 g);
};

}  // namespace engine
