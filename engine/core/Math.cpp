/*
 * Builds, blends and takes apart the unit quaternions used for rotations. The other operations
 * rest on a few shared pieces: euler() multiplies three angleAxis() turns, eulerAngles() undoes
 * that product, and rotateTowards() turns an angle() into a fraction for slerp(). Inputs too short
 * to have a direction or too close together to divide by are caught by small thresholds.
 */
#include "engine/core/Math.h"

namespace engine {

// Uses the half angle: 90 degrees about +Y gives roughly (0, 0.707, 0, 0.707).
Quat Quat::angleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.normalized();
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

// In a quaternion product the right-hand factor acts first, and eulerAngles() depends on this
// order.
Quat Quat::euler(Vec3 d) {
    // Z first, then X, then Y, each about the world axes.
    return angleAxis(d.y, Vec3::up()) * angleAxis(d.x, Vec3::right()) * angleAxis(d.z, Vec3::forward());
}

Quat Quat::normalized() const {
    float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len < 1e-9f) return identity();
    return {x / len, y / len, z / len, w / len};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.lengthSquared() < 1e-12f) return identity();
    Vec3 r = cross(up, f).normalized();
    // `up` is parallel to the view or zero, so +Z stands in for it; if the view runs along Z as
    // well, +X becomes the right axis.
    if (r.lengthSquared() < 1e-12f) r = cross(Vec3{0, 0, 1}, f).normalized();
    if (r.lengthSquared() < 1e-12f) r = Vec3::right();
    Vec3 u = cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch divides by four times a component that is well away from zero. A half turn about
    // +Y has trace -1 and m11 = 1, so the third branch gives s = 4 and (0, 1, 0, 0).
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quat Quat::slerp(Quat a, Quat b, float t) {
    t = math::clamp01(t);
    float c = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping one takes the shorter way round.
    if (c < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        c = -c;
    }
    // Below about 1.8 degrees of theta, sin(theta) is too small to divide by well, so a normalized
    // straight blend is used.
    if (c > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
            .normalized();
    }
    float theta = std::acos(c);
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quat::angle(Quat a, Quat b) {
    float c = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    // Rounding can push the dot product just above 1, where acos gives NaN.
    return 2.0f * std::acos(std::min(c, 1.0f)) * kRadToDeg;
}

Quat Quat::rotateTowards(Quat from, Quat to, float maxDegrees) {
    float a = angle(from, to);
    // Avoids dividing by a zero angle. Otherwise, a 30 degree limit on a 90 degree gap gives t =
    // 1/3.
    if (a < 1e-4f) return to;
    return slerp(from, to, std::min(1.0f, maxDegrees / a));
}

Vec3 Quat::eulerAngles() const {
    // Inverse of Y * X * Z: read pitch from the rotated forward's y, then yaw and roll.
    Quat q = normalized();
    float sinPitch = 2.0f * (q.w * q.x - q.y * q.z);
    float pitch, yaw, roll;
    // Near straight up or down, yaw and roll turn about the same axis, so the whole turn is
    // reported as yaw.
    if (std::fabs(sinPitch) >= 0.99999f) {
        pitch = std::copysign(90.0f, sinPitch);
        yaw = 2.0f * std::atan2(q.y, q.w) * kRadToDeg;
        roll = 0.0f;
    } else {
        pitch = std::asin(sinPitch) * kRadToDeg;
        yaw = std::atan2(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * kRadToDeg;
        roll = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * kRadToDeg;
    }
    auto wrap = [](float deg) {
        float r = math::repeat(deg, 360.0f);
        // repeat() can return exactly 360 when a tiny negative angle rounds up; -90 becomes 270.
        return r >= 360.0f ? 0.0f : r;
    };
    return {wrap(pitch), wrap(yaw), wrap(roll)};
}

}  // namespace engine
