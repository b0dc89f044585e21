#pragma once

#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <vector>

#include "engine/render/detail/GlProgram.h"

namespace engine::detail {

/// One contact shadow as the pass draws it: a flat patch on the ground.
struct ContactShadowPatch {
    glm::vec4 centre{0.0f};  ///< world position (xyz, metres) and darkness at the centre (w, 0..1)
    glm::vec4 axes{0.0f};    ///< half the patch across (x, z) and half along (x, z), world metres
};

/// Soft dark patches under vehicles and people, for frames without a shadow map. Each patch is
/// one instanced quad built from gl_VertexID; its darkness falls off as a rounded rectangle to
/// nothing at the edge and fades with the fog. Drawn after the opaque meshes with the depth test
/// on and no depth writes, multiplying what is under it, so patches never hide one another.
class ContactShadowPass {
public:
    ContactShadowPass() = default;
    ContactShadowPass(const ContactShadowPass&) = delete;
    ContactShadowPass& operator=(const ContactShadowPass&) = delete;
    ~ContactShadowPass();

    /// Builds the program in the current context; false (after the program's log line) on failure.
    [[nodiscard]] bool init();
    /// Draws `patches` for one camera. `fogRange` is where the fog starts and ends (metres from
    /// `eye`), as for the meshes. Returns the number of draw calls (0 or 1).
    int draw(const std::vector<ContactShadowPatch>& patches, const glm::mat4& viewProj, glm::vec3 eye,
             glm::vec2 fogRange);

private:
    GlProgram program_;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
};

}  // namespace engine::detail
