#pragma once

#include <array>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/ui/RectLayout.h"

namespace engine::ui {

/// A widget's rectangle relative to its parent's (or the canvas's): anchors (0..1 of the parent
/// rectangle; equal anchors pin a point, different ones stretch), a pivot (0..1 of its own
/// rectangle), the pivot's offset from the anchors and the size beyond the anchors' span, all in
/// canvas units. Scale and rotation come from the object's Transform: local scale (x, y), which
/// press feedback sets, and the z rotation in degrees, counter-clockwise; the Transform's local
/// position (x, y) adds to the anchored position. An object without one fills its parent.
class RectTransform final : public Component {
public:
    static void describe(Fields<RectTransform>& fields);

    [[nodiscard]] Vec2 anchorMin() const { return anchorMin_; }
    [[nodiscard]] Vec2 anchorMax() const { return anchorMax_; }
    [[nodiscard]] Vec2 pivot() const { return pivot_; }
    [[nodiscard]] Vec2 anchoredPosition() const { return anchoredPosition_; }
    [[nodiscard]] Vec2 sizeDelta() const { return sizeDelta_; }
    void setAnchors(Vec2 min, Vec2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    void setPivot(Vec2 p) { pivot_ = p; }
    void setAnchoredPosition(Vec2 p) { anchoredPosition_ = p; }
    void setSizeDelta(Vec2 s) { sizeDelta_ = s; }

    /// The layout now (computed through the parents); empty when not under an active canvas.
    [[nodiscard]] std::optional<RectLayout> layout() const { return RectLayout::of(gameObject()); }
    /// The corners in screen pixels: lower-left, upper-left, upper-right, lower-right. All at
    /// the origin when not under a canvas.
    [[nodiscard]] std::array<Vec2, 4> screenCorners() const;
    /// The rectangle's centre in screen pixels.
    [[nodiscard]] Vec2 screenCenter() const;

private:
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{0, 0};
    Vec2 sizeDelta_{100, 100};
};

}  // namespace engine::ui
