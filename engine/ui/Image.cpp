#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void Image::describe(Fields<Image>& f) {
    describeGraphic(f);
    f.enumField("shape", &Image::shape_, {"Rectangle", "Rounded", "Circle", "Ring"})
        .field("cornerRadius", &Image::cornerRadius_)
        .field("ringThickness", &Image::ringThickness_)
        .enumField("fillMethod", &Image::fillMethod_, {"None", "Horizontal", "Vertical", "Radial"})
        .field("fillOrigin", &Image::fillOrigin_)
        .field("fillClockwise", &Image::fillClockwise_)
        .field("fillAmount", &Image::fillAmount_);
}

std::vector<Polygon> Image::shapePieces(Vec2 min, Vec2 max) const {
    switch (shape_) {
        case Shape::Rounded: return {shapes::roundedRectangle(min, max, cornerRadius_)};
        case Shape::Circle: return {shapes::ellipse(min, max)};
        case Shape::Ring: return shapes::ring(min, max, ringThickness_);
        case Shape::Rectangle: break;
    }
    return {shapes::rectangle(min, max)};
}

namespace {

void clipAll(std::vector<Polygon>& pieces, Vec2 normal, float offset) {
    std::vector<Polygon> kept;
    kept.reserve(pieces.size());
    for (const Polygon& p : pieces)
        if (Polygon c = shapes::clip(p, normal, offset); !c.empty()) kept.push_back(std::move(c));
    pieces = std::move(kept);
}

// The pie from `startDeg` sweeping `sweepDeg` (positive: counter-clockwise) around `c`, cut into
// wedges of at most 90 degrees so that each is the intersection of two half-planes.
std::vector<Polygon> radialCut(const std::vector<Polygon>& pieces, Vec2 c, float startDeg, float sweepDeg) {
    std::vector<Polygon> out;
    const int wedges = std::max(1, static_cast<int>(std::ceil(std::fabs(sweepDeg) / 90.0f - 1e-4f)));
    for (int w = 0; w < wedges; ++w) {
        float a0 = startDeg + sweepDeg * static_cast<float>(w) / static_cast<float>(wedges);
        float a1 = startDeg + sweepDeg * static_cast<float>(w + 1) / static_cast<float>(wedges);
        if (a1 < a0) std::swap(a0, a1);
        const Vec2 d0{std::cos(a0 * kDegToRad), std::sin(a0 * kDegToRad)};
        const Vec2 d1{std::cos(a1 * kDegToRad), std::sin(a1 * kDegToRad)};
        // Left of d0 (counter-clockwise side) and right of d1.
        const Vec2 n0{-d0.y, d0.x}, n1{d1.y, -d1.x};
        for (const Polygon& p : pieces) {
            Polygon q = shapes::clip(p, n0, n0.x * c.x + n0.y * c.y);
            q = shapes::clip(q, n1, n1.x * c.x + n1.y * c.y);
            if (!q.empty()) out.push_back(std::move(q));
        }
    }
    return out;
}

}  // namespace

std::vector<Polygon> Image::visiblePieces(Vec2 min, Vec2 max) const {
    std::vector<Polygon> pieces = shapePieces(min, max);
    const float fill = fillAmount();
    if (fillMethod_ == FillMethod::None || fill >= 1.0f) return pieces;
    if (fill <= 0.0f) return {};
    const Vec2 size = max - min;
    switch (fillMethod_) {
        case FillMethod::Horizontal:
            if (fillOrigin_ == 1) clipAll(pieces, {1, 0}, max.x - size.x * fill);
            else clipAll(pieces, {-1, 0}, -(min.x + size.x * fill));
            break;
        case FillMethod::Vertical:
            if (fillOrigin_ == 1) clipAll(pieces, {0, 1}, max.y - size.y * fill);
            else clipAll(pieces, {0, -1}, -(min.y + size.y * fill));
            break;
        case FillMethod::Radial: {
            static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
            const float start = kStart[std::clamp(fillOrigin_, 0, 3)];
            const float sweep = 360.0f * fill * (fillClockwise_ ? -1.0f : 1.0f);
            // Sweep in the rectangle's normalised space, so that the shown share follows the
            // fill amount on any aspect ratio (half a fill is half of an ellipse).
            const Vec2 c = (min + max) * 0.5f;
            const Vec2 k{size.x > 0 ? 1.0f / size.x : 0.0f, size.y > 0 ? 1.0f / size.y : 0.0f};
            for (Polygon& p : pieces)
                for (Vec2& v : p) v = Vec2{(v.x - c.x) * k.x, (v.y - c.y) * k.y};
            pieces = radialCut(pieces, {0, 0}, start, sweep);
            for (Polygon& p : pieces)
                for (Vec2& v : p) v = Vec2{c.x + v.x * size.x, c.y + v.y * size.y};
            break;
        }
        case FillMethod::None: break;
    }
    return pieces;
}

void Image::populate(MeshBuilder& mesh, const RectLayout& layout, Color tint) const {
    const Color c = multiply(color_, tint);
    const bool whole = fillMethod_ == FillMethod::None || fillAmount() >= 1.0f;
    if (shape_ == Shape::Ring && whole) {
        const Vec2 half = layout.size() * 0.5f;
        const float t = std::clamp(ringThickness_, 0.0f, std::min(half.x, half.y));
        mesh.band(shapes::ellipse(layout.min, layout.max, 64), shapes::insetEllipse(layout.min, layout.max, t, 64),
                  layout.toScreen, c);
        return;
    }
    const std::vector<Polygon> pieces = visiblePieces(layout.min, layout.max);
    // Smooth edges where the shape is one piece; pieces that tile would show seams.
    for (const Polygon& p : pieces) mesh.polygon(p, layout.toScreen, c, pieces.size() == 1);
}

}  // namespace engine::ui
