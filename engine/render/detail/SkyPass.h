#pragma once

#include <epoxy/gl.h>

#include <glm/glm.hpp>

#include "engine/render/detail/GlProgram.h"

namespace engine::detail {

/// The sky behind a camera that clears to it: the camera's background colour at the horizon,
/// deepening to a darker blue overhead, a warm glow round the sun, and a darker band below the
/// horizon. One triangle covering the viewport on the far plane, drawn after the opaque meshes
/// with the depth test on, so it shades only the pixels they left uncovered.
class SkyPass {
public:
    SkyPass() = default;
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;
    ~SkyPass();

    /// Builds the program in the current context; false (after the program's log line) on failure.
    [[nodiscard]] bool init();
    /// Draws the sky for a camera whose view-projection is `viewProj`. `horizon` is linear RGB
    /// 0..1; `towardSun` a unit vector from the scene to the sun (no glow when it points down).
    void draw(const glm::mat4& viewProj, glm::vec3 horizon, glm::vec3 towardSun);

private:
    GlProgram program_;
    GLuint vao_ = 0;
};

}  // namespace engine::detail
