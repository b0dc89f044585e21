/*
 * Draws all of a camera's contact shadows with one instanced call. The patches are streamed into a
 * single buffer on every draw, and the vertex shader makes each quad's corners from the vertex
 * number, so the buffer holds only per-patch data. init() must have succeeded before draw() is
 * called, since it records the attribute layout that the draw relies on.
 */
#include "engine/render/detail/ContactShadowPass.h"

#include <cstddef>
#include <cstdint>

namespace engine::detail {
namespace {

// Must match the layout locations written in kVertex.
constexpr GLuint kCentreLocation = 0;
constexpr GLuint kAxesLocation = 1;

// Two triangles per patch: corners (-1,-1) (1,-1) (1,1) and (-1,-1) (1,1) (-1,1).
constexpr const char* kVertex = R"(
layout(location = 0) in vec4 aCentre;
layout(location = 1) in vec4 aAxes;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec2 uFogRange;
out vec2 vUv;
flat out float vStrength;
void main() {
    int i = gl_VertexID;
    vec2 uv = vec2((i == 1 || i == 2 || i == 4) ? 1.0 : -1.0, (i == 2 || i == 4 || i == 5) ? 1.0 : -1.0);
    vec3 world = aCentre.xyz + vec3(aAxes.x, 0.0, aAxes.y) * uv.x + vec3(aAxes.z, 0.0, aAxes.w) * uv.y;
    float fog = clamp((length(world - uEye) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    vUv = uv;
    vStrength = aCentre.w * (1.0 - fog * fog);
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// A rounded rectangle (a superellipse of power 4) dark in its inner half, fading to its edge.
constexpr const char* kFragment = R"(
in vec2 vUv;
flat in float vStrength;
out vec4 oColor;
void main() {
    vec2 a = vUv * vUv;
    float r = sqrt(sqrt(a.x * a.x + a.y * a.y));
    float alpha = vStrength * (1.0 - smoothstep(0.45, 1.0, r));
    oColor = vec4(0.0, 0.0, 0.0, alpha);
}
)";

// Records one vec4 member of the patch in the bound vertex array, reading from the buffer bound to
// GL_ARRAY_BUFFER, so both must be bound first. The divisor of 1 moves on once per instance;
// without it the six corners would each read a different patch.
void pointAt(GLuint location, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(ContactShadowPatch),
                          reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset)));
    glVertexAttribDivisor(location, 1);
}

}  // namespace

ContactShadowPass::~ContactShadowPass() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool ContactShadowPass::init() {
    // Built before the buffers, so a failure leaves both ids at 0 and the destructor has no
    // buffers to delete.
    if (!program_.build("contact shadow", kVertex, kFragment)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    pointAt(kCentreLocation, offsetof(ContactShadowPatch, centre));
    pointAt(kAxesLocation, offsetof(ContactShadowPatch, axes));
    glBindVertexArray(0);
    return true;
}

int ContactShadowPass::draw(const std::vector<ContactShadowPatch>& patches, const glm::mat4& viewProj,
                            glm::vec3 eye, glm::vec2 fogRange) {
    if (patches.empty()) return 0;
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Gives the same buffer object new storage each time, so the pointers recorded in init() stay
    // valid whatever the patch count.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(patches.size() * sizeof(ContactShadowPatch)),
                 patches.data(), GL_STREAM_DRAW);
    program_.use();
    program_.set("uViewProj", viewProj);
    program_.set("uEye", eye);
    program_.set("uFogRange", fogRange);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    // A patch shows whichever way its two axes wind.
    glDisable(GL_CULL_FACE);
    // Pulled toward the camera a little: the patch lies on the road's own surface.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    glEnable(GL_BLEND);
    // Scales what is already there by 1 - alpha and ignores the source colour. An alpha of 0.5
    // halves the ground's brightness, and two such patches on one spot leave a quarter.
    glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vao_);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(patches.size()));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Depth writes must come back on: while they are off, glClear leaves the depth buffer as it
    // was.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    return 1;
}

}  // namespace engine::detail
