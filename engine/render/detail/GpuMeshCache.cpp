/*
 * Uploads a mesh to the GPU the first time it is asked for and returns the same buffers
 * afterwards. Entries are keyed by the address of the mesh data and do not keep that data alive;
 * an expired source marks buffers that can go. Changes made to a mesh after its upload do not
 * reach the GPU.
 */
#include "engine/render/detail/GpuMeshCache.h"

#include <vector>

namespace engine::detail {

GpuMeshCache::~GpuMeshCache() {
    for (auto& [key, e] : entries_) release(e.gpu);
}

// The reference points into the cache entry, so it must not be used after sweep() has dropped that
// entry.
const GpuMesh& GpuMeshCache::get(const std::shared_ptr<const MeshData>& mesh) {
    auto it = entries_.find(mesh.get());
    if (it != entries_.end()) {
        // The same address may belong to new data once the old data is gone.
        if (!it->second.source.expired()) return it->second.gpu;
        release(it->second.gpu);
        entries_.erase(it);
    }
    Entry e{mesh, upload(*mesh)};
    return entries_.emplace(mesh.get(), e).first->second.gpu;
}

void GpuMeshCache::sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired()) {
            release(it->second.gpu);
            // Erasing already yields the next entry, so only the other branch steps forward.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

GpuMesh GpuMeshCache::upload(const MeshData& mesh) {
    std::vector<float> interleaved;
    interleaved.reserve(mesh.positions.size() * 6);
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        // Needs at least as many normals as positions.
        const Vec3 p = mesh.positions[i], n = mesh.normals[i];
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    GpuMesh g;
    g.indexCount = static_cast<GLsizei>(mesh.indices.size());
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &g.ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    // A vertex takes 24 bytes, with the normal starting at byte 12.
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    // Unbound so that a later element buffer binding cannot replace the one recorded here.
    glBindVertexArray(0);
    return g;
}

void GpuMeshCache::release(GpuMesh& g) {
    if (g.ebo) glDeleteBuffers(1, &g.ebo);
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    // With the ids back at 0, a second release does nothing.
    g = {};
}

}  // namespace engine::detail
