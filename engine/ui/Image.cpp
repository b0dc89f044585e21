/*
 * Builds the geometry of a solid shape as a set of convex pieces and cuts them down to the fill
 * amount. The shape comes first, then the fill clips the pieces against one half-plane, or against
 * a pie made of wedges, and populate() sends what is left to the mesh. Pieces move between two
 * lists of the scratch that trade places after a cut, and only the entries below the matching
 * count are live; those beyond it are old memory kept for reuse.
 */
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

namespace {

// The next piece of `pieces` beyond `count`, emptied, its memory kept.
Polygon& nextPiece(std::vector<Polygon>& pieces, size_t& count) {
    if (pieces.size() <= count) pieces.emplace_back();
    Polygon& p = pieces[count++];
    p.clear();
    return p;
}

// Keeps the part of each piece on the positive side of one plane (in place: through `cut`).
void clipAll(MeshBuilder::Scratch& s, Vec2 normal, float offset) {
    s.cutCount = 0;
    for (size_t i = 0; i < s.pieceCount; ++i) {
        Polygon& q = nextPiece(s.cut, s.cutCount);
        shapes::clip(s.pieces[i], normal, offset, q);
        // An empty result gives its slot back, so the next piece writes over it.
        if (q.empty()) --s.cutCount;
    }
    std::swap(s.pieces, s.cut);
    s.pieceCount = s.cutCount;
}

// The pie from `startDeg` sweeping `sweepDeg` (positive: counter-clockwise) around `c`, cut into
// wedges of at most 90 degrees so that each is the intersection of two half-planes.
void radialCut(MeshBuilder::Scratch& s, Vec2 c, float startDeg, float sweepDeg) {
    // The small subtraction keeps rounding from adding a wedge: 180 degrees gives 2, not 3. A fill
    // of 0.3 sweeps 108 degrees, so it takes two wedges of 54.
    const int wedges = std::max(1, static_cast<int>(std::ceil(std::fabs(sweepDeg) / 90.0f - 1e-4f)));
    s.cutCount = 0;
    Polygon& half = s.loop2;  // one half-plane's cut, before the second
    for (int w = 0; w < wedges; ++w) {
        float a0 = startDeg + sweepDeg * static_cast<float>(w) / static_cast<float>(wedges);
        float a1 = startDeg + sweepDeg * static_cast<float>(w + 1) / static_cast<float>(wedges);
        // A clockwise sweep runs from the larger angle to the smaller; swapping keeps d0 the
        // clockwise edge of the wedge, as the two normals below assume.
        if (a1 < a0) std::swap(a0, a1);
        const Vec2 d0{std::cos(a0 * kDegToRad), std::sin(a0 * kDegToRad)};
        const Vec2 d1{std::cos(a1 * kDegToRad), std::sin(a1 * kDegToRad)};
        // Left of d0 (counter-clockwise side) and right of d1.
        const Vec2 n0{-d0.y, d0.x}, n1{d1.y, -d1.x};
        for (size_t i = 0; i < s.pieceCount; ++i) {
            // The offset is the normal's dot product with c, which makes the plane pass through
            // the centre.
            shapes::clip(s.pieces[i], n0, n0.x * c.x + n0.y * c.y, half);
            Polygon& q = nextPiece(s.cut, s.cutCount);
            shapes::clip(half, n1, n1.x * c.x + n1.y * c.y, q);
            if (q.empty()) --s.cutCount;
        }
    }
    std::swap(s.pieces, s.cut);
    s.pieceCount = s.cutCount;
}

}  // namespace

void Image::shapePieces(Vec2 min, Vec2 max, MeshBuilder::Scratch& s) const {
    s.pieceCount = 0;
    switch (shape_) {
        case Shape::Rounded:
            shapes::roundedRectangle(min, max, cornerRadius_, nextPiece(s.pieces, s.pieceCount));
            return;
        case Shape::Circle:
            shapes::ellipse(min, max, 48, nextPiece(s.pieces, s.pieceCount));
            return;
        case Shape::Ring:
            shapes::ring(min, max, ringThickness_, 48, s.pieces, s.pieceCount);
            return;
        case Shape::Rectangle:
            break;
    }
    shapes::rectangle(min, max, nextPiece(s.pieces, s.pieceCount));
}

std::vector<Polygon> Image::visiblePieces(Vec2 min, Vec2 max) const {
    MeshBuilder::Scratch s;
    visiblePieces(min, max, s);
    // Drops the emptied leftovers that a cut may leave past the count.
    s.pieces.resize(s.pieceCount);
    return std::move(s.pieces);
}

void Image::visiblePieces(Vec2 min, Vec2 max, MeshBuilder::Scratch& s) const {
    shapePieces(min, max, s);
    const float fill = fillAmount();
    if (fillMethod_ == FillMethod::None || fill >= 1.0f) return;
    if (fill <= 0.0f) {
        s.pieceCount = 0;
        return;
    }
    const Vec2 size = max - min;
    switch (fillMethod_) {
        case FillMethod::Horizontal:
            // For x from 0 to 200 and a fill of 0.25, origin 1 keeps x >= 150; otherwise the
            // negated normal and offset keep x <= 50.
            if (fillOrigin_ == 1)
                clipAll(s, {1, 0}, max.x - size.x * fill);
            else
                clipAll(s, {-1, 0}, -(min.x + size.x * fill));
            break;
        case FillMethod::Vertical:
            if (fillOrigin_ == 1)
                clipAll(s, {0, 1}, max.y - size.y * fill);
            else
                clipAll(s, {0, -1}, -(min.y + size.y * fill));
            break;
        case FillMethod::Radial: {
            static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
            // An origin outside 0..3 is pulled to the nearest end, so the lookup stays inside the
            // table.
            const float start = kStart[std::clamp(fillOrigin_, 0, 3)];
            // A quarter fill, clockwise from the top, starts at 90 and sweeps -90 degrees: the
            // upper-right quarter.
            const float sweep = 360.0f * fill * (fillClockwise_ ? -1.0f : 1.0f);
            // Sweep in the rectangle's normalised space, so that the shown share follows the
            // fill amount on any aspect ratio (half a fill is half of an ellipse).
            const Vec2 c = (min + max) * 0.5f;
            // A side of zero length gets the factor 0 instead of a division by zero.
            const Vec2 k{size.x > 0 ? 1.0f / size.x : 0.0f, size.y > 0 ? 1.0f / size.y : 0.0f};
            for (size_t i = 0; i < s.pieceCount; ++i)
                for (Vec2& v : s.pieces[i]) v = Vec2{(v.x - c.x) * k.x, (v.y - c.y) * k.y};
            radialCut(s, {0, 0}, start, sweep);
            for (size_t i = 0; i < s.pieceCount; ++i)
                for (Vec2& v : s.pieces[i]) v = Vec2{c.x + v.x * size.x, c.y + v.y * size.y};
            break;
        }
        case FillMethod::None:
            break;
    }
}

void Image::populate(MeshBuilder& mesh, const RectLayout& layout, Color tint) const {
    const Color c = multiply(color_, tint);
    const bool whole = fillMethod_ == FillMethod::None || fillAmount() >= 1.0f;
    // A whole ring is drawn as one band between two loops, which can fade at both edges; a partly
    // filled one goes on to the pieces below.
    if (shape_ == Shape::Ring && whole) {
        const Vec2 half = layout.size() * 0.5f;
        const float t = std::clamp(ringThickness_, 0.0f, std::min(half.x, half.y));
        MeshBuilder::Scratch& s = mesh.scratch();
        if (s.pieces.size() < 2) s.pieces.resize(2);
        const Vec2 inset{t, t};
        shapes::ellipse(layout.min, layout.max, 64, s.pieces[0]);
        // Both loops need the same number of segments, as band() joins them point by point and
        // draws nothing when the sizes differ.
        shapes::ellipse(layout.min + inset, layout.max - inset, 64, s.pieces[1]);
        mesh.band(s.pieces[0], s.pieces[1], layout.toScreen, c);
        return;
    }
    MeshBuilder::Scratch& s = mesh.scratch();
    visiblePieces(layout.min, layout.max, s);
    // Smooth edges where the shape is one piece; pieces that tile would show seams.
    for (size_t i = 0; i < s.pieceCount; ++i)
        mesh.polygon(s.pieces[i], layout.toScreen, c, s.pieceCount == 1);
}

}  // namespace engine::ui
