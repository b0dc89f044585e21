/*
 * Grows a triangle mesh by appending, then settles winding and bounds in finish(). Positions and
 * normals grow in step, so one index serves both.
 */
#include "engine/render/MeshData.h"

#include <algorithm>

namespace engine {

std::uint32_t MeshData::addVertex(Vec3 position, Vec3 normal) {
    positions.push_back(position);
    normals.push_back(normal.normalized());
    return static_cast<std::uint32_t>(positions.size() - 1);
}

void MeshData::addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices.insert(indices.end(), {a, b, c});
}

void MeshData::append(const MeshData& other, Vec3 offset) {
    // Taken before copying, so the other mesh's indices land on its own vertices: with 4 vertices
    // here, its index 2 becomes 6.
    const auto base = static_cast<std::uint32_t>(positions.size());
    for (size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(other.positions[i] + offset);
        normals.push_back(other.normals[i]);
    }
    for (std::uint32_t i : other.indices) indices.push_back(base + i);
}

void MeshData::finish() {
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const Vec3 a = positions[indices[t]], b = positions[indices[t + 1]], c = positions[indices[t + 2]];
        const Vec3 face = cross(b - a, c - a);
        const Vec3 n = normals[indices[t]] + normals[indices[t + 1]] + normals[indices[t + 2]];
        // Swapping two corners reverses the face. A triangle without area gives 0 and stays as it
        // is.
        if (dot(face, n) < 0.0f) std::swap(indices[t + 1], indices[t + 2]);
    }
    if (positions.empty()) {
        boundsCenter = {};
        boundsRadius = 0;
        return;
    }
    Vec3 lo = positions[0], hi = positions[0];
    for (const Vec3& p : positions) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    // The middle of the bounding box, so the sphere holds every vertex but need not be the
    // smallest one.
    boundsCenter = (lo + hi) * 0.5f;
    float r2 = 0;
    for (const Vec3& p : positions) r2 = std::max(r2, (p - boundsCenter).lengthSquared());
    boundsRadius = std::sqrt(r2);
}

}  // namespace engine
