#pragma once

#include <glm/glm.hpp>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"

namespace engine::detail {

[[nodiscard]] inline glm::vec3 toGlm(Vec3 v) { return {v.x, v.y, v.z}; }
[[nodiscard]] inline glm::vec4 toGlm(Color c) { return {c.r, c.g, c.b, c.a}; }
[[nodiscard]] glm::mat4 toGlm(Quat q);

/// Object to world: translation, rotation, then scale.
[[nodiscard]] glm::mat4 trs(Vec3 position, Quat rotation, Vec3 scale);
/// World to GL eye space (looking down -Z): the camera's world pose inverted, Z mirrored
/// because the world looks along +Z.
[[nodiscard]] glm::mat4 viewMatrix(const Camera& camera);
/// Eye space to clip space for a viewport of `aspect`, far plane limited to `maxFar` metres.
[[nodiscard]] glm::mat4 projectionMatrix(const Camera& camera, float aspect, float maxFar);

}  // namespace engine::detail
