#pragma once

#include <optional>

#include "engine/ui/Affine2.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class RectTransform;

/// Where a widget lies: its rectangle in its own local space (canvas units, origin at its pivot)
/// and the map from that space to screen pixels (origin lower-left, +Y up).
struct RectLayout {
    Vec2 min;  ///< lower-left corner, local canvas units
    Vec2 max;  ///< upper-right corner
    Affine2 toScreen;

    [[nodiscard]] Vec2 size() const { return max - min; }
    [[nodiscard]] Vec2 center() const { return (min + max) * 0.5f; }
    /// Whether a screen point lies inside the (possibly rotated and scaled) rectangle.
    [[nodiscard]] bool contains(Vec2 screenPoint) const;
    /// The layout of a child whose rect data is `rect` (null: the child fills this rectangle),
    /// with the child's Transform local position (x, y), scale (x, y) and z rotation applied.
    [[nodiscard]] RectLayout child(const RectTransform* rect, const GameObject& childObject) const;

    /// The layout of `object` under the nearest Canvas above it (or its own); empty when the
    /// object is not under a canvas.
    [[nodiscard]] static std::optional<RectLayout> of(const GameObject& object);
};

}  // namespace engine::ui
