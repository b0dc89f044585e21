#include "engine/physics/MeshCollider.h"

namespace engine {

void MeshCollider::describe(Fields<MeshCollider>& f) {
    describeCollider(f);
    f.field("vertices", &MeshCollider::vertices_).field("indices", &MeshCollider::indices_);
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
