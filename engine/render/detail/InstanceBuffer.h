#pragma once

#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <vector>

#include "engine/render/detail/GpuMeshCache.h"

namespace engine::detail {

/// What the scene and shadow shaders read per drawn mesh (vertex attributes with divisor 1):
/// object to world, its normal matrix, the lit colour (alpha: opacity) and the emission.
struct Instance {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    glm::vec3 emission{0.0f};
    glm::mat3 normalMatrix{1.0f};
};

/// Attribute locations of Instance in the scene and shadow shaders (a mat4 takes four, a mat3 three).
inline constexpr GLuint kModelLocation = 2;
inline constexpr GLuint kColorLocation = 6;
inline constexpr GLuint kEmissionLocation = 7;
inline constexpr GLuint kNormalMatrixLocation = 8;

/// One streaming vertex buffer of Instance records, refilled once per pass: every mesh of a
/// pass is drawn from a range of it with one instanced call per run of the same mesh. Each
/// upload gives the buffer new storage, so the driver never waits for draws still reading the
/// previous contents.
class InstanceBuffer {
public:
    InstanceBuffer() = default;
    InstanceBuffer(const InstanceBuffer&) = delete;
    InstanceBuffer& operator=(const InstanceBuffer&) = delete;
    ~InstanceBuffer();

    /// Replaces the buffer's contents with `instances`.
    void upload(const std::vector<Instance>& instances);
    /// Binds `mesh` with its instance attributes reading from record `first` on, and draws
    /// `count` instances of it.
    void draw(const GpuMesh& mesh, size_t first, size_t count);

private:
    GLuint vbo_ = 0;
};

}  // namespace engine::detail
