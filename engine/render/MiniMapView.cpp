#include "engine/render/MiniMapView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/minimap/MiniMap.h"

namespace engine {
namespace {

// Keeps the part of a convex polygon inside the rectangle [lo, hi].
ui::Polygon clipToRect(ui::Polygon p, Vec2 lo, Vec2 hi) {
    p = ui::shapes::clip(p, {1, 0}, lo.x);
    p = ui::shapes::clip(p, {-1, 0}, -hi.x);
    p = ui::shapes::clip(p, {0, 1}, lo.y);
    return ui::shapes::clip(p, {0, -1}, -hi.y);
}

Color tinted(Color c, Color tint) { return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; }

// An arrow of `length` local units at `at`, pointing `degrees` clockwise from up.
ui::Polygon arrow(Vec2 at, float length, float degrees) {
    const float r = degrees * kDegToRad;
    const Vec2 fwd{std::sin(r), std::cos(r)}, side{fwd.y, -fwd.x};
    const float h = length * 0.5f;
    return {at + fwd * h, at - fwd * h - side * (h * 0.8f), at - fwd * (h * 0.5f), at - fwd * h + side * (h * 0.8f)};
}

}  // namespace

void MiniMapView::describe(Fields<MiniMapView>& f) {
    describeGraphic(f);
    f.field("map", &MiniMapView::map_).field("minRoadPixels", &MiniMapView::minRoadPixels_);
}

const MiniMap* MiniMapView::source() const { return map_ ? map_ : getComponent<MiniMap>(); }

void MiniMapView::populate(ui::MeshBuilder& mesh, const ui::RectLayout& layout, Color tint) const {
    const MiniMap* map = source();
    if (!map || !map->isActiveAndEnabled()) return;
    tint = multiply(tint, color_);
    const Vec2 lo = layout.min, hi = layout.max, centre = layout.center();
    const float half = std::min(hi.x - lo.x, hi.y - lo.y) * 0.5f;   // local units per map unit
    if (half <= 0.0f) return;
    const float pixel = 1.0f / std::max(layout.toScreen.meanScale(), 1e-6f);   // local units per screen pixel
    const auto local = [&](Vec2 m) { return centre + m * half; };
    const auto draw = [&](const ui::Polygon& p, Color c) {
        ui::Polygon clipped = clipToRect(p, lo, hi);
        if (clipped.size() >= 3) mesh.polygon(clipped, layout.toScreen, tinted(c, tint));
    };

    draw(ui::shapes::rectangle(lo, hi), map->backgroundColor());
    for (const MiniMap::RoadView& road : map->roads()) {
        const float w = std::max(road.width / map->radius() * half, minRoadPixels_ * pixel);
        const size_t n = road.world.size();
        for (size_t i = 0; i + 1 < n + (road.closed && n > 2 ? 1 : 0); ++i) {
            const Vec2 a = local(map->toMap(road.world[i])), b = local(map->toMap(road.world[(i + 1) % n]));
            const Vec2 d = b - a;
            const float len = d.length();
            if (len < 1e-6f) continue;
            const Vec2 s = Vec2{-d.y, d.x} * (w * 0.5f / len);
            draw({a - s, b - s, b + s, a + s}, road.color);
            // Round joints, so bends show no notches.
            draw(ui::shapes::ellipse(b - Vec2{w, w} * 0.5f, b + Vec2{w, w} * 0.5f, 12), road.color);
        }
    }
    for (const MiniMap::IconView& icon : map->icons()) {
        if (std::fabs(icon.map.x) > 1.5f || std::fabs(icon.map.y) > 1.5f) continue;   // far off the panel
        const Vec2 at = local(icon.map);
        const float size = icon.size * pixel;
        if (icon.headingDegrees != 0.0f) draw(arrow(at, size, icon.headingDegrees), icon.color);
        else draw(ui::shapes::ellipse(at - Vec2{size, size} * 0.5f, at + Vec2{size, size} * 0.5f, 16), icon.color);
    }
    if (map->target())
        draw(arrow(local(map->toMap(map->centrePosition())), map->targetSize() * pixel, map->targetHeading() - map->mapRotation()),
             map->targetColor());
}

ENGINE_REGISTER_COMPONENT(MiniMapView);

}  // namespace engine
