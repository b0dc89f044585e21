#include "engine/render/detail/SkyPass.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine::detail {
namespace {

// The sky is a grid of cells over the viewport on the far plane, made from gl_VertexID (no
// vertex buffer). Its colour changes slowly across the view, so it is worked out at the grid's
// corners and the pixels only interpolate it: on a software renderer the fragment stage runs for
// every uncovered pixel, the vertex stage for a thousand vertices. Cells are about 40 pixels at
// 1280×720, fine enough for the gradient and the wide halo; the small sharp sun disc is drawn
// apart (kDiscFragment), per pixel but only over its own few pixels.
constexpr int kColumns = 32;
constexpr int kRows = 18;

// The view ray at a point p of the viewport, from the near plane to the far plane.
constexpr const char* kRay = R"(
uniform mat4 uInvViewProj;
vec3 viewRay(vec2 p) {
    vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
    return b.xyz / b.w - a.xyz / a.w;
}
)";

// Above the horizon the colour follows the ray's height with a curve that keeps a pale band
// low down, plus a wide soft halo round the sun; below it a darker band.
constexpr const char* kGridVertex = R"(
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uBelow;
uniform vec3 uTowardSun;
uniform vec3 uSunColor;
out vec3 vColor;
void main() {
    // Six vertices a cell, two triangles: corners (0,0) (1,0) (1,1) (0,0) (1,1) (0,1).
    int cell = gl_VertexID / 6, corner = gl_VertexID - cell * 6;
    int cx = (corner == 1 || corner == 2 || corner == 4) ? 1 : 0;
    int cy = (corner == 2 || corner == 4 || corner == 5) ? 1 : 0;
    int row = cell / SKY_COLUMNS;
    vec2 p = vec2(float(cell - row * SKY_COLUMNS + cx), float(row + cy)) /
             vec2(float(SKY_COLUMNS), float(SKY_ROWS)) * 2.0 - 1.0;
    vec3 d = normalize(viewRay(p));
    vec3 c;
    if (d.y >= 0.0) {
        c = mix(uHorizon, uZenith, pow(d.y, 0.55));
        float s = max(dot(d, uTowardSun), 0.0);
        float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4;
        c += uSunColor * (0.22 * (s8 * s4));
    } else {
        c = mix(uHorizon, uBelow, clamp(-d.y * 4.0, 0.0, 1.0));
    }
    vColor = min(c, vec3(1.0));
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

constexpr const char* kGridFragment = R"(
in vec3 vColor;
out vec4 oColor;
void main() { oColor = vec4(vColor, 1.0); }
)";

// The sun's disc, added onto the sky over the rectangle uRect (x0, y0, x1, y1 of the viewport,
// -1..1) that holds it. The framebuffer's clamp at 1 does what min() did.
constexpr const char* kDiscVertex = R"(
uniform vec4 uRect;
out vec3 vRay;
void main() {
    vec2 p = vec2((gl_VertexID == 1 || gl_VertexID == 2 || gl_VertexID == 4) ? uRect.z : uRect.x,
                  (gl_VertexID == 2 || gl_VertexID == 4 || gl_VertexID == 5) ? uRect.w : uRect.y);
    vRay = viewRay(p);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

constexpr const char* kDiscFragment = R"(
in vec3 vRay;
uniform vec3 uTowardSun;
uniform vec3 uSunColor;
out vec4 oColor;
void main() {
    vec3 d = normalize(vRay);
    // s^400 by squaring: a software renderer pays for pow() as a log and an exp.
    float s = d.y >= 0.0 ? max(dot(d, uTowardSun), 0.0) : 0.0;
    float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
    float s32 = s16 * s16, s64 = s32 * s32, s128 = s64 * s64, s256 = s128 * s128;
    oColor = vec4(uSunColor * (0.6 * (s256 * s128 * s16)), 1.0);
}
)";

// Past this angle from the sun (radians) the disc adds under half a level of 255 (0.6 s^400).
constexpr float kDiscAngle = 0.17f;

// The viewport rectangle (-1..1) holding every direction within kDiscAngle of `towardSun`;
// false when the disc is out of view. A cone that reaches behind the eye covers the whole view.
bool discRect(const glm::mat4& viewProj, glm::vec3 towardSun, glm::vec4& rect) {
    const glm::vec3 side = glm::normalize(
        glm::cross(towardSun, std::fabs(towardSun.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0)));
    const glm::vec3 up = glm::cross(side, towardSun);
    const float spread = std::tan(kDiscAngle) * 1.05f;
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (int k = 0; k < 8; ++k) {
        const float a = static_cast<float>(k) * 0.7853982f;
        // A circle round the cone's rim plus its corners: the rim's image is an ellipse.
        const float r = spread * ((k & 1) ? 1.4142f : 1.0f);
        const glm::vec3 dir = towardSun + (side * std::cos(a) + up * std::sin(a)) * r;
        const glm::vec4 clip = viewProj * glm::vec4(dir, 0.0f);  // a direction: no translation
        if (clip.w <= 1e-4f) {
            rect = {-1, -1, 1, 1};
            return true;
        }
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        lo = glm::min(lo, ndc);
        hi = glm::max(hi, ndc);
    }
    lo = glm::max(lo, glm::vec2(-1.0f));
    hi = glm::min(hi, glm::vec2(1.0f));
    if (lo.x >= hi.x || lo.y >= hi.y) return false;
    rect = {lo.x, lo.y, hi.x, hi.y};
    return true;
}

}  // namespace

SkyPass::~SkyPass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool SkyPass::init() {
    const std::string gridVertex = "#define SKY_COLUMNS " + std::to_string(kColumns) + "\n#define SKY_ROWS " +
                                   std::to_string(kRows) + "\n" + kRay + kGridVertex;
    const std::string discVertex = std::string(kRay) + kDiscVertex;
    if (!grid_.build("sky", gridVertex.c_str(), kGridFragment) ||
        !disc_.build("sun disc", discVertex.c_str(), kDiscFragment))
        return false;
    glGenVertexArrays(1, &vao_);
    return true;
}

void SkyPass::draw(const glm::mat4& viewProj, glm::vec3 horizon, glm::vec3 towardSun) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    const glm::mat4 inverse = glm::inverse(viewProj);
    // The glow fades out as the sun nears the horizon and is gone below it.
    const float height = glm::clamp(towardSun.y * 4.0f, 0.0f, 1.0f);
    const glm::vec3 sunColor = glm::vec3(1.0f, 0.93f, 0.78f) * height;
    grid_.use();
    grid_.set("uInvViewProj", inverse);
    grid_.set("uHorizon", horizon);
    grid_.set("uZenith", horizon * glm::vec3(0.42f, 0.6f, 0.95f));
    grid_.set("uBelow", horizon * 0.8f);
    grid_.set("uTowardSun", towardSun);
    grid_.set("uSunColor", sunColor);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, kColumns * kRows * 6);
    glm::vec4 rect;
    if (height > 0.0f && discRect(viewProj, towardSun, rect)) {
        disc_.use();
        disc_.set("uInvViewProj", inverse);
        disc_.set("uRect", rect);
        disc_.set("uTowardSun", towardSun);
        disc_.set("uSunColor", sunColor);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glDisable(GL_BLEND);
    }
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

}  // namespace engine::detail
