#pragma once

#include "engine/ui/Graphic.h"

namespace engine::ui {

/// A solid shape filling its rectangle: a plain or rounded rectangle, an ellipse or a ring, in
/// one colour, optionally only partly shown by a fill amount (progress bars, gauges, the parking
/// bar). The fill amount is always kept within 0..1: setting 1.05 stores 1.
class Image final : public Graphic {
public:
    enum class Shape { Rectangle, Rounded, Circle, Ring };
    /// None shows the whole shape; Horizontal and Vertical show the fraction from the origin
    /// edge; Radial sweeps a pie from the origin direction around the centre.
    enum class FillMethod { None, Horizontal, Vertical, Radial };
    /// Horizontal: Left, Right. Vertical: Bottom, Top (use the same values 0, 1). Radial: where
    /// the sweep starts, Bottom 0, Right 1, Top 2, Left 3.
    enum class FillOrigin { Bottom, Right, Top, Left };

    static void describe(Fields<Image>& fields);

    /// 0..1.
    [[nodiscard]] float fillAmount() const { return math::clamp01(fillAmount_); }
    /// Stores `amount` clamped to 0..1.
    void setFillAmount(float amount) { fillAmount_ = math::clamp01(amount); }
    [[nodiscard]] FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod m) { fillMethod_ = m; }
    /// 0 or 1 for Horizontal (left, right) and Vertical (bottom, top); 0..3 for Radial.
    void setFillOrigin(int origin) { fillOrigin_ = origin; }
    /// Radial only: sweep clockwise (true) or counter-clockwise.
    void setFillClockwise(bool cw) { fillClockwise_ = cw; }
    [[nodiscard]] Shape shape() const { return shape_; }
    void setShape(Shape s) { shape_ = s; }
    /// Rounded: corner radius; Ring: band width. Canvas units, >= 0.
    void setCornerRadius(float r) { cornerRadius_ = r; }
    void setRingThickness(float t) { ringThickness_ = t; }

    /// The convex pieces this image shows for a local rectangle, after the fill (tests, hit
    /// checks and populate share it).
    [[nodiscard]] std::vector<Polygon> visiblePieces(Vec2 min, Vec2 max) const;
    /// The same written into `scratch.pieces` (its first `scratch.pieceCount`), reusing its memory.
    void visiblePieces(Vec2 min, Vec2 max, MeshBuilder::Scratch& scratch) const;

    void populate(MeshBuilder& mesh, const RectLayout& layout, Color tint) const override;

private:
    void onAwake() override { fillAmount_ = math::clamp01(fillAmount_); }
    void shapePieces(Vec2 min, Vec2 max, MeshBuilder::Scratch& scratch) const;

    Shape shape_ = Shape::Rectangle;
    float cornerRadius_ = 8.0f;
    float ringThickness_ = 12.0f;
    FillMethod fillMethod_ = FillMethod::None;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1.0f;
};

}  // namespace engine::ui
