#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

#include "engine/render/MeshData.h"

namespace engine::detail {

/// One mesh uploaded to the GPU: interleaved position and normal, 32-bit indices.
struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ebo = 0;
    GLsizei indexCount = 0;
    /// The renderer's scratch for grouping a pass's meshes by shape without a map: the pass
    /// that last saw this mesh (small and large bounds apart) and the batch it was given there.
    mutable unsigned groupPass[2] = {0, 0};
    mutable int groupBatch[2] = {0, 0};
};

/// Uploads each MeshData once and keeps it while the data lives; buffers of meshes that are
/// gone are freed by sweep().
class GpuMeshCache {
public:
    GpuMeshCache() = default;
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;
    ~GpuMeshCache();

    [[nodiscard]] const GpuMesh& get(const std::shared_ptr<const MeshData>& mesh);
    /// Frees the GPU copies of meshes nobody holds any more.
    void sweep();
    [[nodiscard]] size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const MeshData> source;
        GpuMesh gpu;
    };
    static GpuMesh upload(const MeshData& mesh);
    static void release(GpuMesh& gpu);

    std::unordered_map<const MeshData*, Entry> entries_;
};

}  // namespace engine::detail
