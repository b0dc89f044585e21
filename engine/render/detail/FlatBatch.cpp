/*
 * Gathers many meshes into one vertex and index list, already in world space, and draws them with
 * a single call. A pass runs as begin(), then add() for each mesh, then draw(), which uploads both
 * lists. The GL objects are made at the first draw that has something to show, so filling a batch
 * needs no context.
 */
#include "engine/render/detail/FlatBatch.h"

#include <algorithm>
#include <cstddef>

namespace engine::detail {
namespace {

constexpr GLuint kPositionLocation = 0;
constexpr GLuint kNormalLocation = 1;

}  // namespace

FlatBatch::~FlatBatch() {
    if (ebo_) glDeleteBuffers(1, &ebo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void FlatBatch::begin() {
    vertices_.clear();
    indices_.clear();
}

void FlatBatch::add(const MeshData& mesh, const Instance& instance) {
    // A mesh counts its indices from 0, so they are shifted by the vertices already in the batch:
    // after a mesh of 24 vertices, the next one's index 0 becomes 24.
    const auto base = static_cast<std::uint32_t>(vertices_.size() / kFloatsPerVertex);
    // A position without a matching normal is left out.
    const size_t count = std::min(mesh.positions.size(), mesh.normals.size());
    for (size_t i = 0; i < count; ++i) {
        const Vec3 p = mesh.positions[i], n = mesh.normals[i];
        const glm::vec4 world = instance.model * glm::vec4(p.x, p.y, p.z, 1.0f);
        const glm::vec3 normal = instance.normalMatrix * glm::vec3(n.x, n.y, n.z);
        // The order of these 13 floats must agree with kFloatsPerVertex and with the offsets in
        // ensureBuffers().
        vertices_.insert(vertices_.end(),
                         {world.x, world.y, world.z, normal.x, normal.y, normal.z, instance.color.r,
                          instance.color.g, instance.color.b, instance.color.a, instance.emission.r,
                          instance.emission.g, instance.emission.b});
    }
    for (const std::uint32_t index : mesh.indices)
        if (index < count) indices_.push_back(base + index);
}

void FlatBatch::ensureBuffers() {
    if (vao_) return;
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array remembers its element buffer, so draw() gets this one back by binding vao_
    // alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    const auto attribute = [](GLuint location, GLint components, size_t firstFloat) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE,
                              static_cast<GLsizei>(kFloatsPerVertex * sizeof(float)),
                              reinterpret_cast<const void*>(firstFloat * sizeof(float)));
    };
    // The last argument is the first float of the attribute: position 0 to 2, normal 3 to 5,
    // colour 6 to 9, emission 10 to 12. One vertex takes 52 bytes.
    attribute(kPositionLocation, 3, 0);
    attribute(kNormalLocation, 3, 3);
    attribute(kColorLocation, 4, 6);
    attribute(kEmissionLocation, 3, 10);
}

int FlatBatch::draw() {
    if (indices_.empty()) return 0;
    ensureBuffers();
    glBindVertexArray(vao_);
    // The per-instance matrices are not arrays in this vertex array: their constant values (the
    // context's, not the array's) are the identity.
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttrib4f(kModelLocation + column, column == 0 ? 1.0f : 0.0f, column == 1 ? 1.0f : 0.0f,
                         column == 2 ? 1.0f : 0.0f, column == 3 ? 1.0f : 0.0f);
    // The normals were turned to world space in add(), so this matrix must leave them as they are.
    for (GLuint column = 0; column < 3; ++column)
        glVertexAttrib3f(kNormalMatrixLocation + column, column == 0 ? 1.0f : 0.0f, column == 1 ? 1.0f : 0.0f,
                         column == 2 ? 1.0f : 0.0f);
    // Unlike the element buffer, this binding is not part of the vertex array, so it has to be
    // made again before the upload.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)),
                 indices_.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
    return 1;
}

}  // namespace engine::detail
