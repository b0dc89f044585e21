#include "engine/render/detail/SkyPass.h"

namespace engine::detail {
namespace {

// A triangle that covers the viewport on the far plane, made from gl_VertexID (no vertex
// buffer). The view ray runs from the near plane to the far plane; both points move affinely
// across the screen, so their difference is found at the corners and interpolated, not per pixel.
constexpr const char* kSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
    vRay = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Above the horizon the colour follows the ray's height with a curve that keeps a pale band
// low down; the sun adds a wide soft halo and a small bright disc.
constexpr const char* kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uBelow;
uniform vec3 uTowardSun;
uniform vec3 uSunColor;
out vec4 oColor;
void main() {
    vec3 d = normalize(vRay);
    vec3 c;
    if (d.y >= 0.0) {
        c = mix(uHorizon, uZenith, pow(d.y, 0.55));
        // s^12 and s^400 by squaring: a software renderer pays for pow() as a log and an exp
        // in every sky pixel, a product costs one instruction.
        float s = max(dot(d, uTowardSun), 0.0);
        float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
        float s32 = s16 * s16, s64 = s32 * s32, s128 = s64 * s64, s256 = s128 * s128;
        c += uSunColor * (0.22 * (s8 * s4) + 0.6 * (s256 * s128 * s16));
    } else {
        c = mix(uHorizon, uBelow, clamp(-d.y * 4.0, 0.0, 1.0));
    }
    oColor = vec4(min(c, vec3(1.0)), 1.0);
}
)";

}  // namespace

SkyPass::~SkyPass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool SkyPass::init() {
    if (!program_.build("sky", kSkyVertex, kSkyFragment)) return false;
    glGenVertexArrays(1, &vao_);
    return true;
}

void SkyPass::draw(const glm::mat4& viewProj, glm::vec3 horizon, glm::vec3 towardSun) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    program_.use();
    program_.set("uInvViewProj", glm::inverse(viewProj));
    program_.set("uHorizon", horizon);
    program_.set("uZenith", horizon * glm::vec3(0.42f, 0.6f, 0.95f));
    program_.set("uBelow", horizon * 0.8f);
    program_.set("uTowardSun", towardSun);
    // The glow fades out as the sun nears the horizon and is gone below it.
    const float height = glm::clamp(towardSun.y * 4.0f, 0.0f, 1.0f);
    program_.set("uSunColor", glm::vec3(1.0f, 0.93f, 0.78f) * height);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

}  // namespace engine::detail
