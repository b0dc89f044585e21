#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "engine/render/MeshData.h"
#include "engine/render/detail/InstanceBuffer.h"

namespace engine::detail {

/// A pass's meshes moved into world space on the CPU and drawn from one streamed vertex buffer
/// with one call. For renderers that pay per instance: a software WebGL runs every instance of an
/// instanced call as a draw of its own (about 50 us each on two cores), so a level's 1800
/// instances cost more than all of their pixels. The scene and shadow shaders read it as they
/// read instanced meshes: the per-instance matrices are left at identity (constant attributes)
/// and the colour and emission come with every vertex. Kept memory: no allocation per frame once
/// the largest pass has been seen.
class FlatBatch {
public:
    FlatBatch() = default;
    FlatBatch(const FlatBatch&) = delete;
    FlatBatch& operator=(const FlatBatch&) = delete;
    ~FlatBatch();

    /// Starts an empty batch.
    void begin();
    /// Appends `mesh` placed, shaded and coloured by `instance`.
    void add(const MeshData& mesh, const Instance& instance);
    /// Draws what was added, in order, with one call (none when empty); returns the calls made.
    int draw();

private:
    static constexpr int kFloatsPerVertex = 13;  // world position, world normal, colour, emission

    void ensureBuffers();

    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    std::vector<float> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace engine::detail
