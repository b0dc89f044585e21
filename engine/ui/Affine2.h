#pragma once

#include <cmath>

#include "engine/core/Math.h"

namespace engine::ui {

/// A 2D affine map (rotation, scale, translation) from a widget's local space to screen pixels:
/// p' = (a·x + c·y + tx, b·x + d·y + ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    [[nodiscard]] static Affine2 translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    [[nodiscard]] static Affine2 scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    /// Counter-clockwise by `degrees` (screen +Y up).
    [[nodiscard]] static Affine2 rotation(float degrees) {
        const float r = degrees * kDegToRad;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }

    [[nodiscard]] Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// This map after `o` (o first, then this).
    [[nodiscard]] Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    [[nodiscard]] float determinant() const { return a * d - b * c; }
    /// The inverse map; the zero map for a degenerate one (a widget scaled to nothing).
    [[nodiscard]] Affine2 inverse() const {
        const float det = determinant();
        if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
        const float i = 1.0f / det;
        return {d * i, -b * i, -c * i, a * i, (c * ty - d * tx) * i, (b * tx - a * ty) * i};
    }
    /// How much the map enlarges lengths, on average over both axes.
    [[nodiscard]] float meanScale() const { return std::sqrt(std::fabs(determinant())); }
};

}  // namespace engine::ui
