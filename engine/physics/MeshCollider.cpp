#include "engine/physics/MeshCollider.h"

namespace engine {

void MeshCollider::describe(Fields<MeshCollider>& f) {
    describeCollider(f);
    // A collision mesh may be finer than any other list in a file.
    f.field("vertices", &MeshCollider::vertices_)
        .maxCount(1 << 16)
        .range(-1e6, 1e6)
        .field("indices", &MeshCollider::indices_)
        .maxCount(3 << 16)
        .range(0, (1 << 16) - 1);
}

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    shapeChanged();
}

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.vertices = &vertices_;
    s.indices = &indices_;
    return s;
}

}  // namespace engine
