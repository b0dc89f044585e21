/*
 * Draws a map panel into a UI mesh, back to front: background, roads, ordinary icons, the next
 * goal with its ring, then the followed target. MiniMapView::populate takes a frame from the map
 * or computes one that fits the roads, and hands it to a Painter with the panel's scale. The
 * Painter turns world positions into panel units and shapes into convex loops, and applies the
 * screen transform and the tint as it emits them. Clipping is state of the mesh passed in, so
 * populate narrows the scissor first and puts the old one back last.
 */
#include "engine/render/MiniMapView.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/minimap/MapIcon.h"
#include "engine/minimap/MapRoad.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// A capacity, not a count: the dot takes 16 points. The array is indexed without a bounds check,
// so a rounder shape needs this raised first.
constexpr size_t kMaxPoints = 24;  // the roundest shape drawn: a dot
using Shape = std::array<Vec2, kMaxPoints>;

Color tinted(Color c, Color tint) { return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; }

// Everything in one populate call: local units of the panel and the map's frame.
struct Painter {
    ui::MeshBuilder& mesh;
    const ui::RectLayout& layout;
    Color tint;
    MiniMap::Frame frame;
    Vec2 centre;
    float half = 0.0f;   // local units per map unit
    float pixel = 1.0f;  // local units per screen pixel

    [[nodiscard]] Vec2 local(Vec3 world) const { return centre + frame.toMap(world) * half; }
    // A convex loop of local points, counter-clockwise.
    void fill(const Vec2* pts, size_t n, Color c) const {
        Shape screen;
        // A mirroring transform turns a counter-clockwise loop clockwise, so the points are then
        // stored backwards to keep the winding: 0, 1, 2, 3 goes in as 3, 2, 1, 0.
        const bool flip = layout.toScreen.determinant() < 0;
        for (size_t i = 0; i < n; ++i) screen[flip ? n - 1 - i : i] = layout.toScreen.apply(pts[i]);
        mesh.convex(screen.data(), n, tinted(c, tint));
    }
    void band(Vec2 a, Vec2 b, float width, Color c) const {
        const Vec2 d = b - a;
        const float len = d.length();
        if (len < 1e-6f) return;
        // Both vectors are half a width long: d = (30, 40) with width 10 gives along (3, 4) and
        // side (-4, 3).
        const Vec2 along = d * (width * 0.5f / len), side{-along.y, along.x};
        // Square ends half a width long, so streets meet at crossings without notches.
        const Vec2 p[4] = {a - along - side, b + along - side, b + along + side, a - along + side};
        fill(p, 4, c);
    }
    // Twenty quads of 18 degrees, each ending at the angle where the next begins, so no gap opens
    // between them. `thickness` grows inward, which makes `radius` the outer edge.
    void ring(Vec2 at, float radius, float thickness, Color c) const {
        constexpr int kSteps = 20;
        for (int i = 0; i < kSteps; ++i) {
            const float a0 = static_cast<float>(i) / kSteps * 2.0f * kPi,
                        a1 = static_cast<float>(i + 1) / kSteps * 2.0f * kPi;
            const Vec2 u0{std::cos(a0), std::sin(a0)}, u1{std::cos(a1), std::sin(a1)};
            const Vec2 p[4] = {at + u0 * (radius - thickness), at + u1 * (radius - thickness),
                               at + u1 * radius, at + u0 * radius};
            fill(p, 4, c);
        }
    }
    // An icon of `size` local units across; `degrees` clockwise from up for arrows.
    void icon(MapIcon::Shape shape, Vec2 at, float size, float degrees, Color c) const {
        Shape p;
        size_t n = 0;
        const float r = size * 0.5f;
        switch (shape) {
            case MapIcon::Shape::Dot:
                n = 16;
                for (size_t i = 0; i < n; ++i) {
                    const float a = static_cast<float>(i) / static_cast<float>(n) * 2.0f * kPi;
                    p[i] = at + Vec2{std::cos(a), std::sin(a)} * r;
                }
                break;
            case MapIcon::Shape::Diamond:
                n = 4;
                p[0] = at + Vec2{0, -r * 1.2f}, p[1] = at + Vec2{r, 0}, p[2] = at + Vec2{0, r * 1.2f},
                p[3] = at + Vec2{-r, 0};
                break;
            case MapIcon::Shape::Square:
                n = 4;
                p[0] = at + Vec2{-r, -r} * 0.85f, p[1] = at + Vec2{r, -r} * 0.85f,
                p[2] = at + Vec2{r, r} * 0.85f, p[3] = at + Vec2{-r, r} * 0.85f;
                break;
            case MapIcon::Shape::Triangle:
                n = 3;
                p[0] = at + Vec2{-r, -r * 0.8f}, p[1] = at + Vec2{r, -r * 0.8f},
                p[2] = at + Vec2{0, r * 1.1f};
                break;
            case MapIcon::Shape::Arrow: {
                // Tip, back left, notch, back right: a fan from the tip covers the notch.
                n = 4;
                const float rad = degrees * kDegToRad;
                // Sine goes to x because degrees run clockwise from up: 0 gives (0, 1) and 90
                // gives (1, 0). `side` points to the arrow's right.
                const Vec2 fwd{std::sin(rad), std::cos(rad)}, side{fwd.y, -fwd.x};
                p[0] = at + fwd * r, p[1] = at - fwd * r - side * (r * 0.8f), p[2] = at - fwd * (r * 0.5f),
                p[3] = at - fwd * r + side * (r * 0.8f);
                break;
            }
        }
        fill(p.data(), n, c);
    }
    // A label centred on `x`, its baseline box starting at `y`, on a dark backing sized to it;
    // the player's larger-text setting grows it with the rest of the UI's text.
    void label(const std::string& text, const std::string& font, float baseSize, Vec2 at, bool above,
               Color c) const {
        if (text.empty()) return;
        const float size = baseSize * ui::Text::textScale();
        const std::shared_ptr<ui::Font> f = ui::Font::get(font);
        if (!f) return;
        const float px = size / pixel;
        // Text is measured at a whole pixel size of at least 1, then scaled back to local units.
        // Size 20 with pixel 0.5 is measured at 40; a result of 100 becomes 50, plus 12 of
        // padding.
        const float width =
            f->measure(text, std::max(1, static_cast<int>(std::lround(px)))) * pixel + size * 0.6f;
        const float height = size * 1.35f;
        const Vec2 lo{at.x - width * 0.5f, above ? at.y : at.y - height}, hi{lo.x + width, lo.y + height};
        const Vec2 box[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
        fill(box, 4, {0.05f, 0.07f, 0.10f, 0.8f * c.a});
        // Text does not pass through fill(), so it is given the screen transform and the tinted
        // colour itself.
        ui::Text::draw(mesh, text, font, size, ui::Text::Alignment::MiddleCenter, false, 1.0f, lo, hi,
                       layout.toScreen, tinted(c, tint));
    }
};

std::optional<ui::ScissorRect> intersect(const std::optional<ui::ScissorRect>& outer, ui::ScissorRect r) {
    if (!outer) return r;
    const int x0 = std::max(outer->x, r.x), y0 = std::max(outer->y, r.y);
    const int x1 = std::min(outer->x + outer->width, r.x + r.width),
              y1 = std::min(outer->y + outer->height, r.y + r.height);
    // Disjoint boxes give a size of 0, never a negative one: x ranges 0..100 and 120..150 give x0
    // = 120, x1 = 100 and width 0.
    return ui::ScissorRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The screen box of the layout's rectangle, in whole pixels.
ui::ScissorRect screenBox(const ui::RectLayout& layout) {
    const Vec2 c[4] = {layout.toScreen.apply(layout.min), layout.toScreen.apply({layout.max.x, layout.min.y}),
                       layout.toScreen.apply(layout.max),
                       layout.toScreen.apply({layout.min.x, layout.max.y})};
    Vec2 lo = c[0], hi = c[0];
    for (Vec2 p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Rounded outward so that partly covered pixels stay in: 10.4..20.2 becomes x 10, width 11.
    const int x0 = static_cast<int>(std::floor(lo.x)), y0 = static_cast<int>(std::floor(lo.y));
    return {x0, y0, static_cast<int>(std::ceil(hi.x)) - x0, static_cast<int>(std::ceil(hi.y)) - y0};
}

// Moves a point outside the box [lo, hi] onto its rim, along the line from the box's centre.
Vec2 ontoRim(Vec2 p, Vec2 lo, Vec2 hi) {
    const Vec2 c = (lo + hi) * 0.5f, h = (hi - lo) * 0.5f, d = p - c;
    // `t` tells how many times too far out the point is. With half extents 50 by 40 and d = (100,
    // 20), t is 2 and the point moves to (50, 10) from the centre. The floor of 1e-6 keeps the
    // division finite for a box without extent.
    const float t = std::max(std::fabs(d.x) / std::max(h.x, 1e-6f), std::fabs(d.y) / std::max(h.y, 1e-6f));
    return t > 1.0f ? c + d / t : p;
}

}  // namespace

void MiniMapView::describe(Fields<MiniMapView>& f) {
    describeGraphic(f);
    f.field("map", &MiniMapView::map_)
        .enumField("framing", &MiniMapView::framing_, {"Follow", "Whole"})
        .field("minRoadPixels", &MiniMapView::minRoadPixels_)
        .field("margin", &MiniMapView::margin_)
        .field("labels", &MiniMapView::labels_)
        .resource("labelFont", &MiniMapView::labelFont_, ResourceKind::Font)
        .field("labelSize", &MiniMapView::labelSize_);
}

const MiniMap* MiniMapView::source() const { return map_ ? map_ : getComponent<MiniMap>(); }

std::vector<std::string> MiniMapView::contentProblems() const {
    if (source()) return {};
    return {"MiniMapView on " + gameObject().path() +
            " has no map to draw: set `map` or add a MiniMap to its object"};
}

MiniMap::Frame MiniMapView::frameFor(const MiniMap& map, Vec2 size) const {
    if (framing_ == Framing::Follow) return map.followFrame();
    Vec2 lo, hi;
    map.roadBounds(lo, hi);
    // At least one metre each way, so bounds that are flat in one axis do not lead to a division
    // by zero.
    const Vec2 extent{std::max(hi.x - lo.x, 1.0f), std::max(hi.y - lo.y, 1.0f)};
    // The margin is taken from both sides: 0.06 keeps 0.88 of the panel, and the clamp leaves at
    // least 0.2.
    const float keep = 1.0f - 2.0f * std::clamp(margin_, 0.0f, 0.4f);
    // Local units per metre that fit both ways; the radius is the metres of half the shorter side.
    const float perMetre = std::min(size.x / extent.x, size.y / extent.y) * keep;
    // Roads 400 by 200 m in a 300 by 200 panel with the default margin give perMetre = min(0.75,
    // 1) * 0.88 = 0.66, half = 100 and a radius of about 151.5 m.
    const float half = std::min(size.x, size.y) * 0.5f;
    return {{(lo.x + hi.x) * 0.5f, 0.0f, (lo.y + hi.y) * 0.5f},
            std::max(half / std::max(perMetre, 1e-6f), 1e-3f),
            0.0f};
}

void MiniMapView::populate(ui::MeshBuilder& mesh, const ui::RectLayout& layout, Color tint) const {
    const MiniMap* map = source();
    if (!map || !map->enabled()) return;
    const Vec2 lo = layout.min, hi = layout.max;
    const float half = std::min(hi.x - lo.x, hi.y - lo.y) * 0.5f;
    // Early returns must stay above the scissor change below, or the old scissor would not be put
    // back.
    if (half <= 0.0f) return;
    const Painter paint{mesh,
                        layout,
                        multiply(tint, color_),
                        frameFor(*map, hi - lo),
                        layout.center(),
                        half,
                        1.0f / std::max(layout.toScreen.meanScale(), 1e-6f)};

    const std::optional<ui::ScissorRect> before = mesh.scissor();
    mesh.setScissor(intersect(before, screenBox(layout)));
    const Vec2 box[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    paint.fill(box, 4, map->backgroundColor());

    const float metres = half / paint.frame.radius;  // local units per metre
    for (const MiniMap::Segment& s : map->segments()) {
        if (!s.road->isActiveAndEnabled()) continue;
        // A 6 m road at 0.1 units per metre would be 0.6 wide; with pixel = 1 and the default
        // minimum it draws 2 wide.
        const float w = std::max(s.width * metres, minRoadPixels_ * paint.pixel);
        const Vec2 a = paint.local({s.a.x, 0, s.a.y}), b = paint.local({s.b.x, 0, s.b.y});
        // The panel is widened by w because a band reaches past its end points, by up to about
        // 0.71 w on a diagonal. A road that just misses a corner may get through; the scissor cuts
        // it.
        if (std::max(a.x, b.x) < lo.x - w || std::min(a.x, b.x) > hi.x + w || std::max(a.y, b.y) < lo.y - w ||
            std::min(a.y, b.y) > hi.y + w)
            continue;  // wholly off the panel
        paint.band(a, b, w, s.color);
    }

    const MapIcon* next = map->nextIcon();
    for (const MapIcon* icon : map->iconCandidates()) {
        // The next goal is held back and drawn after this loop, so that other icons do not cover
        // it.
        if (icon == next || !icon->isShown()) continue;
        const Transform& t = icon->gameObject().transform();
        const Vec2 at = paint.local(t.position());
        const float size = icon->size() * paint.pixel;
        if (at.x < lo.x - size || at.x > hi.x + size || at.y < lo.y - size || at.y > hi.y + size) continue;
        const float heading = MiniMap::headingOnMap(t.rotation(), paint.frame.rotationDegrees);
        paint.icon(icon->shape(), at, size, heading, icon->color());
        // Every icon says what it is where there is room for words: colour is never the only clue.
        if (labels_)
            paint.label(icon->label(), labelFont_, labelSize_ * 0.7f, at - Vec2{0, size * 0.6f}, false,
                        Color{1, 1, 1, 0.9f});
    }
    if (next) {
        const Transform& t = next->gameObject().transform();
        const float size = next->size() * paint.pixel * 1.15f;
        // For an icon of size 20 with pixel = 1, size is 23, rim 14.5 and outer 16.5. The ring is
        // 3 thick, so it covers 13.5 to 16.5, outside the icon's half size of 11.5.
        const float rim = size * 0.5f + 3.0f * paint.pixel;
        const float outer = rim + 2.0f * paint.pixel;  // the ring's outer edge
        Vec2 at = paint.local(t.position());
        const Vec2 inset{outer + paint.pixel, outer + paint.pixel};
        // The box is shrunk by the ring and one pixel, so a goal held at the rim shows its whole
        // ring. A goal on the panel but nearer the edge than that is pulled in as well. Whole
        // leaves it at its true place.
        if (framing_ == Framing::Follow) at = ontoRim(at, lo + inset, hi - inset);
        paint.ring(at, outer, 3.0f * paint.pixel, map->nextColor());
        paint.icon(next->shape(), at, size, MiniMap::headingOnMap(t.rotation(), paint.frame.rotationDegrees),
                   next->color());
        if (labels_)
            paint.label(next->label(), labelFont_, labelSize_, at + Vec2{0, rim + 4.0f * paint.pixel}, true,
                        map->nextColor());
    }
    if (map->target()) {
        const Vec2 at = paint.local(map->centrePosition());
        const float heading = map->targetHeading() - paint.frame.rotationDegrees;
        const float size = map->targetSize() * paint.pixel;
        // The dark arrow goes first and its tip reaches 2 pixels further, so it shows as an
        // outline round the coloured one.
        paint.icon(MapIcon::Shape::Arrow, at, size + 4.0f * paint.pixel, heading,
                   {0.02f, 0.03f, 0.05f, 0.9f});
        paint.icon(MapIcon::Shape::Arrow, at, size, heading, map->targetColor());
    }
    mesh.setScissor(before);
}

}  // namespace engine
