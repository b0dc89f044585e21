#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

/// A triangle mesh in its object's local space: ground, road strips, kerbs. Static (or kinematic)
/// only: on a simulated body it acts as the convex hull of its points. `indices` holds three
/// entries per triangle; a mesh with a bad index or no whole triangle logs one line and collides
/// with nothing. Triangles with an edge over 16 m are split into smaller ones on the same surface,
/// so one big ground quad is as steady under a resting body as a finely built road.
class MeshCollider final : public Collider {
public:
    static void describe(Fields<MeshCollider>& f);

    [[nodiscard]] const std::vector<Vec3>& vertices() const { return vertices_; }
    [[nodiscard]] const std::vector<int>& indices() const { return indices_; }
    /// Replaces the mesh.
    void setMesh(std::vector<Vec3> vertices, std::vector<int> indices);
    [[nodiscard]] ColliderShape shape() const override;

private:
    std::vector<Vec3> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
