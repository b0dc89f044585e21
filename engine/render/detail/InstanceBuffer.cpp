/*
 * Uploads per-instance records into one shared buffer, then draws meshes from ranges of it, so
 * upload() must come before the draws that refer to its records.
 */
#include "engine/render/detail/InstanceBuffer.h"

#include <cstddef>
#include <cstdint>

namespace engine::detail {
namespace {

void pointAt(GLuint location, GLint components, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset)));
    // Divisor 1 advances the attribute once per instance; the default of 0 would step it per
    // vertex.
    glVertexAttribDivisor(location, 1);
}

}  // namespace

InstanceBuffer::~InstanceBuffer() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
}

void InstanceBuffer::upload(const std::vector<Instance>& instances) {
    if (!vbo_) glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)),
                 instances.data(), GL_STREAM_DRAW);
}

void InstanceBuffer::draw(const GpuMesh& mesh, size_t first, size_t count) {
    if (count == 0) return;
    // The attribute pointers set below are stored in the mesh's own vertex array, so it has to be
    // bound first.
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The range start goes into the attribute offsets because this draw call takes no base
    // instance. With 128-byte records, first = 3 starts reading at byte 384.
    const size_t base = first * sizeof(Instance);
    for (GLuint column = 0; column < 4; ++column)
        pointAt(kModelLocation + column, 4, base + offsetof(Instance, model) + column * sizeof(glm::vec4));
    pointAt(kColorLocation, 4, base + offsetof(Instance, color));
    pointAt(kEmissionLocation, 3, base + offsetof(Instance, emission));
    for (GLuint column = 0; column < 3; ++column)
        pointAt(kNormalMatrixLocation + column, 3,
                base + offsetof(Instance, normalMatrix) + column * sizeof(glm::vec3));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
}

}  // namespace engine::detail
