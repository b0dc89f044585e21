#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/MeshBuilder.h"

using engine::Color;
using engine::Vec2;
using engine::ui::Affine2;
using engine::ui::DrawList;
using engine::ui::MeshBuilder;
using engine::ui::Polygon;
namespace shapes = engine::ui::shapes;

namespace {

float loopArea(const Polygon& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2 u = p[i], v = p[(i + 1) % p.size()];
        a += 0.5f * (u.x * v.y - v.x * u.y);
    }
    return a;
}

struct Fill {
    float area = 0;          // of all triangles, signed: counter-clockwise counts positive
    float boxes = 0;         // the triangles' bounding boxes added up, over `area`
    bool clockwise = false;  // any triangle turned the wrong way
    size_t triangles = 0;
};

Fill fillOf(const DrawList& list) {
    Fill f;
    float box = 0;
    for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        const auto& a = list.vertices[list.indices[i]];
        const auto& b = list.vertices[list.indices[i + 1]];
        const auto& c = list.vertices[list.indices[i + 2]];
        const float t = 0.5f * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
        f.area += t;
        f.clockwise |= t < -1e-3f;
        box += (std::max({a.x, b.x, c.x}) - std::min({a.x, b.x, c.x})) *
               (std::max({a.y, b.y, c.y}) - std::min({a.y, b.y, c.y}));
        ++f.triangles;
    }
    f.boxes = f.area > 0 ? box / f.area : 0;
    return f;
}

}  // namespace

// A solid shape without a fringe is exactly its polygon: n - 2 triangles, all counter-clockwise,
// covering its area once. The triangles' boxes add up to a small multiple of the area: a fan of
// slivers from one corner would each cross the whole shape (a software rasteriser walks every
// triangle's box and pays for every partly covered block in it).
TEST(MeshBuilderTest, ConvexFillCoversTheShapeOnceWithLargeTriangles) {
    struct Case {
        const char* name;
        Polygon shape;
        float boxesAtMost;  // the triangles' boxes added up, over the area
    };
    const Case cases[] = {
        {"triangle", {{0, 0}, {10, 0}, {0, 10}}, 2.0f},
        {"rectangle", shapes::rectangle({0, 0}, {300, 80}), 4.0f},
        {"pentagon", {{0, 0}, {10, 0}, {14, 8}, {5, 14}, {-4, 8}}, 4.0f},
        {"rounded panel", shapes::roundedRectangle({0, 0}, {400, 90}, 16), 4.0f},
        {"dial", shapes::ellipse({0, 0}, {170, 170}, 48), 4.0f},
        {"odd ellipse", shapes::ellipse({0, 0}, {60, 40}, 37), 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        MeshBuilder b(list);
        b.polygon(c.shape, Affine2{}, Color{0.2f, 0.4f, 0.6f, 1}, false);
        const Fill f = fillOf(list);
        EXPECT_EQ(f.triangles, c.shape.size() - 2);
        EXPECT_FALSE(f.clockwise);
        EXPECT_NEAR(f.area, loopArea(c.shape), loopArea(c.shape) * 1e-4f);
        EXPECT_LE(f.boxes, c.boxesAtMost);
        // Every vertex of the loop is used: none is left out of the cover.
        for (std::uint32_t v = 0; v < list.vertices.size(); ++v)
            EXPECT_NE(std::find(list.indices.begin(), list.indices.end(), v), list.indices.end()) << v;
    }
}

// With its fringe the fill is the loop pulled in by half a pixel, plus the fringe ring, and
// convex() (screen points, geometry made every frame) fills the same way.
TEST(MeshBuilderTest, FringedShapesKeepTheirAreaAndFillTheSameWay) {
    const Polygon panel = shapes::roundedRectangle({0, 0}, {200, 100}, 12);
    DrawList a, b;
    MeshBuilder(a).polygon(panel, Affine2{}, Color{1, 1, 1, 0.5f});
    MeshBuilder(b).convex(panel.data(), panel.size(), Color{1, 1, 1, 0.5f});
    const Fill fa = fillOf(a), fb = fillOf(b);
    EXPECT_FALSE(fa.clockwise);
    EXPECT_EQ(fa.triangles, (panel.size() - 2) + 2 * panel.size());
    // The fringe adds half a pixel outside the edge all round.
    float perimeter = 0;
    for (size_t i = 0; i < panel.size(); ++i)
        perimeter += (panel[(i + 1) % panel.size()] - panel[i]).length();
    EXPECT_NEAR(fa.area, loopArea(panel) + 0.5f * perimeter, 0.001f * loopArea(panel));
    EXPECT_EQ(a.indices, b.indices);
    EXPECT_NEAR(fb.area, fa.area, 1e-2f);
}
