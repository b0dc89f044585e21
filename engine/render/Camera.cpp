/*
 * Turns a camera's transform and lens settings into glm matrices, and uses them to map between
 * world points and screen pixels. worldToScreenPoint multiplies by view and then projection, and
 * screenPointToRay inverts that same product, so the two agree. Both work inside the rectangle
 * from pixelRect, whose proportions also feed the projection through aspect. Out-of-range settings
 * are clamped where they are used and the camera's fields are left as they were.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/detail/CameraMath.h"

namespace engine {

namespace detail {

// glm::quat's constructor takes w first.
glm::mat4 toGlm(Quat q) { return glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z)); }

// Applied to a point right to left: scale, then rotation, then translation.
glm::mat4 trs(Vec3 position, Quat rotation, Vec3 scale) {
    return glm::scale(glm::translate(glm::mat4(1.0f), toGlm(position)) * toGlm(rotation), toGlm(scale));
}

// The object's scale is left out, so a scaled parent or object does not distort the view. The
// final Z flip turns the camera's +Z forward into the -Z forward that glm's projections expect: a
// point 5 m ahead has eye z -5.
glm::mat4 viewMatrix(const Camera& camera) {
    const Transform& t = camera.transform();
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), toGlm(t.position())) * toGlm(t.rotation());
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

glm::mat4 projectionMatrix(const Camera& camera, float aspect, float maxFar) {
    const float nearZ = std::max(camera.nearClipPlane, 0.001f);
    // Far is capped by maxFar first and then pushed past near, so the depth range cannot collapse:
    // near 0.3 with far 0.1 gives far 0.31.
    const float farZ = std::max(std::min(camera.farClipPlane, maxFar), nearZ + 0.01f);
    aspect = std::max(aspect, 0.001f);
    if (camera.projection == Camera::Projection::Orthographic) {
        const float h = std::max(camera.orthographicSize, 0.001f);
        return glm::ortho(-h * aspect, h * aspect, -h, h, nearZ, farZ);
    }
    const float fov = std::clamp(camera.fieldOfView, 1.0f, 179.0f);
    return glm::perspective(glm::radians(fov), aspect, nearZ, farZ);
}

}  // namespace detail

void Camera::describe(Fields<Camera>& f) {
    // The names stand in the order in which the enums declare their values.
    f.enumField("projection", &Camera::projection, {"perspective", "orthographic"})
        .field("fieldOfView", &Camera::fieldOfView)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("viewportPosition", &Camera::viewportPosition)
        .field("viewportSize", &Camera::viewportSize)
        .field("depth", &Camera::depth)
        .enumField("clearFlags", &Camera::clearFlags, {"sky", "color", "depth", "nothing"})
        .field("backgroundColor", &Camera::backgroundColor)
        .field("cullingMask", &Camera::cullingMask);
}

Camera::PixelRect Camera::pixelRect(Vec2 screen) const {
    const float x0 = std::clamp(viewportPosition.x, 0.0f, 1.0f),
                y0 = std::clamp(viewportPosition.y, 0.0f, 1.0f);
    const float x1 = std::clamp(viewportPosition.x + viewportSize.x, 0.0f, 1.0f);
    const float y1 = std::clamp(viewportPosition.y + viewportSize.y, 0.0f, 1.0f);
    PixelRect r;
    r.x = static_cast<int>(std::lround(x0 * screen.x));
    r.y = static_cast<int>(std::lround(y0 * screen.y));
    // Edges are rounded, not the width, so neighbouring viewports meet without a gap: on 101
    // pixels, two halves become 0..51 and 51..101, widths 51 and 50.
    r.width = std::max(0, static_cast<int>(std::lround(x1 * screen.x)) - r.x);
    r.height = std::max(0, static_cast<int>(std::lround(y1 * screen.y)) - r.y);
    return r;
}

float Camera::aspect(Vec2 screen) const {
    const PixelRect r = pixelRect(screen);
    // An empty viewport reports 1 to avoid dividing by zero.
    return r.height > 0 ? static_cast<float>(r.width) / static_cast<float>(r.height) : 1.0f;
}

Vec3 Camera::worldToScreenPoint(Vec3 world, Vec2 screen) const {
    const glm::mat4 view = detail::viewMatrix(*this);
    const glm::vec4 eye = view * glm::vec4(detail::toGlm(world), 1.0f);
    const glm::vec4 clip = detail::projectionMatrix(*this, aspect(screen), farClipPlane) * eye;
    // Keeps the sign of an ordinary negative w (a point behind a perspective camera) and replaces
    // only values too near zero to divide by.
    const float w = std::fabs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    const PixelRect r = pixelRect(screen);
    const float nx = clip.x / w * 0.5f + 0.5f, ny = clip.y / w * 0.5f + 0.5f;
    return {static_cast<float>(r.x) + nx * static_cast<float>(r.width),
            static_cast<float>(r.y) + ny * static_cast<float>(r.height), -eye.z};
}

Camera::Ray Camera::screenPointToRay(Vec2 pixel, Vec2 screen) const {
    const PixelRect r = pixelRect(screen);
    const float nx =
        r.width > 0 ? (pixel.x - static_cast<float>(r.x)) / static_cast<float>(r.width) * 2.0f - 1.0f : 0.0f;
    const float ny = r.height > 0
                         ? (pixel.y - static_cast<float>(r.y)) / static_cast<float>(r.height) * 2.0f - 1.0f
                         : 0.0f;
    // Undoes projection and view in one step; the pixel is first mapped to -1..1 across the
    // viewport, so its centre is 0, 0.
    const glm::mat4 inv = glm::inverse(detail::projectionMatrix(*this, aspect(screen), farClipPlane) *
                                       detail::viewMatrix(*this));
    glm::vec4 a = inv * glm::vec4(nx, ny, -1.0f, 1.0f);
    glm::vec4 b = inv * glm::vec4(nx, ny, 1.0f, 1.0f);
    // The inverse of a perspective matrix yields homogeneous points, which become positions only
    // after dividing by w.
    a /= a.w;
    b /= b.w;
    const Vec3 origin{a.x, a.y, a.z};
    return {origin, (Vec3{b.x, b.y, b.z} - origin).normalized()};
}

bool Camera::drawsLayer(int layer) const {
    // Shifting a 32-bit value by a negative count or by 32 and more is undefined, hence the early
    // exit. The default mask of -1 has all 32 bits set.
    if (layer < 0 || layer > 31) return false;
    return (static_cast<unsigned>(cullingMask) >> static_cast<unsigned>(layer)) & 1u;
}

}  // namespace engine
