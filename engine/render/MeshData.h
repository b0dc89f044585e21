#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// Triangles on the CPU: positions in metres (object space), one unit normal per vertex, three
/// indices per triangle wound counter-clockwise seen from the side the normals point to.
/// Built in code (engine/render/Meshes.h); the renderer uploads it once.
struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<std::uint32_t> indices;
    Vec3 boundsCenter;       ///< centre of a sphere holding every vertex
    float boundsRadius = 0;  ///< its radius, metres

    /// Adds a vertex; returns its index.
    std::uint32_t addVertex(Vec3 position, Vec3 normal);
    void addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    /// Appends another mesh moved by `offset`.
    void append(const MeshData& other, Vec3 offset = {});
    /// Turns every triangle whose face opposes its vertex normals, so winding always matches
    /// the normals, then computes the bounds. Builders call it last.
    void finish();
    [[nodiscard]] size_t triangleCount() const { return indices.size() / 3; }
};

}  // namespace engine
