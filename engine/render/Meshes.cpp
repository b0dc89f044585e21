/*
 * Generates meshes in code. Flat pieces go through quad(), round shapes through lathe() and, for
 * cylinders, cap(), while roadStrip() joins pairs of vertices along a path. The helpers don't all
 * wind triangles to match the normals, so a builder must end with finish(), which turns them and
 * computes the bounds. Both path builders filter their points through distinct() first and return
 * an empty mesh when fewer than two are left.
 */
#include "engine/render/Meshes.h"

#include <algorithm>
#include <cmath>

namespace engine::meshes {
namespace {

constexpr float kTau = 6.28318530718f;

// Corners must follow the outline in order, either way round. The four vertices are the quad's
// own, which keeps its shading flat.
void quad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    const auto i0 = m.addVertex(a, n), i1 = m.addVertex(b, n), i2 = m.addVertex(c, n), i3 = m.addVertex(d, n);
    m.addTriangle(i0, i1, i2);
    m.addTriangle(i0, i2, i3);
}

// A ring of latitude rows around +Y: rows[k] = {radius, y, normal's y part}; the normal's
// sideways part follows the ring direction scaled by sqrt(1 - ny²).
struct Row {
    float radius;
    float y;
    float ny;
};

void lathe(MeshData& m, const std::vector<Row>& rows, int segments) {
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    for (const Row& r : rows) {
        // Rounding can push ny just past 1; without the clamp the root would be NaN. An ny of 0.6
        // gives 0.8.
        const float side = std::sqrt(std::max(0.0f, 1.0f - r.ny * r.ny));
        for (int s = 0; s <= segments; ++s) {
            const float a = kTau * static_cast<float>(s) / static_cast<float>(segments);
            const float cx = std::cos(a), sz = std::sin(a);
            m.addVertex({cx * r.radius, r.y, sz * r.radius}, {cx * side, r.ny, sz * side});
        }
    }
    // Each row has one vertex more than it has segments, the last lying on the first, so b = a + 1
    // needs no wrap-around. With 16 segments the stride is 17.
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t k = 0; k + 1 < rows.size(); ++k) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            const std::uint32_t a = base + k * stride + s, b = a + 1, c = a + stride, d = c + 1;
            m.addTriangle(a, b, d);
            m.addTriangle(a, d, c);
        }
    }
}

void cap(MeshData& m, float radius, float y, float ny, int segments) {
    const Vec3 n{0, ny, 0};
    const auto centre = m.addVertex({0, y, 0}, n);
    const auto first = static_cast<std::uint32_t>(m.positions.size());
    for (int s = 0; s <= segments; ++s) {
        const float a = kTau * static_cast<float>(s) / static_cast<float>(segments);
        m.addVertex({std::cos(a) * radius, y, std::sin(a) * radius}, n);
    }
    // These triangles face down whatever ny is, so finish() turns those of a top cap.
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s)
        m.addTriangle(centre, first + s, first + s + 1);
}

// Horizontal unit direction along a path segment, and the right-hand side of it.
Vec3 flatDir(Vec3 a, Vec3 b) { return Vec3{b.x - a.x, 0, b.z - a.z}.normalized(); }
// Facing +Z, (0, 0, 1), this gives +X, (1, 0, 0).
Vec3 sideOf(Vec3 dir) { return {dir.z, 0, -dir.x}; }

// Drops a point that has no horizontal distance from the last one kept, even if its height
// differs. Only that neighbour is compared, so a path may return to an earlier point.
std::vector<Vec3> distinct(const std::vector<Vec3>& points) {
    std::vector<Vec3> out;
    for (const Vec3& p : points)
        if (out.empty() || flatDir(out.back(), p).lengthSquared() > 0.5f) out.push_back(p);
    return out;
}

}  // namespace

MeshData box(Vec3 size) {
    MeshData m;
    const Vec3 h = size * 0.5f;
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        for (float sign : {1.0f, -1.0f}) {
            const Vec3 n = axes[i] * sign;
            const Vec3 u = axes[(i + 1) % 3], v = axes[(i + 2) % 3];
            const Vec3 c = scaled(n, h);
            const Vec3 du = scaled(u, h), dv = scaled(v, h);
            // For size (2, 4, 6) the +X face is centred at x = 1 and spans y ±2 and z ±3. The
            // negative faces come out wound backwards and rely on finish().
            quad(m, c - du - dv, c + du - dv, c + du + dv, c - du + dv, n);
        }
    }
    m.finish();
    return m;
}

MeshData cylinder(float diameter, float height, int segments) {
    segments = std::max(segments, 3);
    MeshData m;
    const float r = diameter * 0.5f, h = height * 0.5f;
    lathe(m, {{r, -h, 0}, {r, h, 0}}, segments);
    // The caps add their own rim vertices, because the rim needs a vertical normal here and a
    // sideways one on the wall.
    cap(m, r, h, 1, segments);
    cap(m, r, -h, -1, segments);
    m.finish();
    return m;
}

MeshData sphere(float diameter, int segments) {
    segments = std::max(segments, 3);
    const int rings = std::max(segments / 2, 2);
    const float r = diameter * 0.5f;
    std::vector<Row> rows;
    for (int k = 0; k <= rings; ++k) {
        const float a =
            kTau * 0.5f * static_cast<float>(k) / static_cast<float>(rings);  // 0 south .. pi north
        const float ny = -std::cos(a);
        rows.push_back({std::sin(a) * r, ny * r, ny});
    }
    MeshData m;
    lathe(m, rows, segments);
    m.finish();
    return m;
}

MeshData capsule(float diameter, float height, int segments) {
    segments = std::max(segments, 3);
    const float r = diameter * 0.5f;
    // Diameter 0.5 and height 2 give 0.75, so the poles sit at ±1. A height below the diameter
    // gives 0, a sphere of the full diameter.
    const float half = std::max(height * 0.5f - r, 0.0f);  // half the straight part
    const int rings = std::max(segments / 4, 2);
    std::vector<Row> rows;
    for (int k = 0; k <= rings; ++k) {  // bottom cap: south pole to equator
        const float a = kTau * 0.25f * static_cast<float>(k) / static_cast<float>(rings);
        rows.push_back({std::sin(a) * r, -half - std::cos(a) * r, -std::cos(a)});
    }
    // The equator is repeated at +half; lathe() joins it to the bottom cap's last row, and that
    // band is the straight wall.
    for (int k = 0; k <= rings; ++k) {  // top cap: equator to north pole
        const float a = kTau * 0.25f * static_cast<float>(k) / static_cast<float>(rings);
        rows.push_back({std::cos(a) * r, half + std::sin(a) * r, std::sin(a)});
    }
    MeshData m;
    lathe(m, rows, segments);
    m.finish();
    return m;
}

MeshData plane(float sizeX, float sizeZ) {
    MeshData m;
    const float x = sizeX * 0.5f, z = sizeZ * 0.5f;
    quad(m, {-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, {0, 1, 0});
    m.finish();
    return m;
}

MeshData roadStrip(const std::vector<Vec3>& points, float width) {
    MeshData m;
    const std::vector<Vec3> p = distinct(points);
    if (p.size() < 2) return m;
    const float h = width * 0.5f;
    const Vec3 up{0, 1, 0};
    std::uint32_t prevL = 0, prevR = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec3 in = flatDir(p[i == 0 ? 0 : i - 1], p[i == 0 ? 1 : i]);
        const Vec3 out = flatDir(p[i + 1 < p.size() ? i : i - 1], p[i + 1 < p.size() ? i + 1 : i]);
        Vec3 side = sideOf((in + out).normalized());
        // On a full reversal the two directions cancel out and leave no usable side, so the
        // incoming segment's is taken.
        if (side.lengthSquared() < 0.5f) side = sideOf(in);
        // Mitre: keep the strip's width across a bend, limited so a hairpin stays bounded.
        const float cosHalf = std::max(dot(side, sideOf(in)), 0.35f);
        // A right-angle bend has cosHalf 0.71, so the edge moves out 1.41 × h. The 0.35 floor caps
        // this at about 2.86 × h.
        const Vec3 off = side * (h / cosHalf);
        const auto l = m.addVertex(p[i] + off, up), r = m.addVertex(p[i] - off, up);
        if (i > 0) {
            m.addTriangle(prevL, prevR, r);
            m.addTriangle(prevL, r, l);
        }
        prevL = l;
        prevR = r;
    }
    m.finish();
    return m;
}

MeshData dashedLine(const std::vector<Vec3>& points, float width, float dash, float gap, float lift) {
    MeshData m;
    const std::vector<Vec3> p = distinct(points);
    // A positive dash also keeps the period above zero, without which the loop over t would not
    // advance.
    if (p.size() < 2 || dash <= 0.0f) return m;
    gap = std::max(gap, 0.0f);
    const float period = dash + gap;
    const float h = width * 0.5f;
    float phase = 0.0f;  // distance into the current period at the start of a segment
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        const Vec3 a = p[i], b = p[i + 1];
        const float len = distance(a, b);
        const Vec3 dir = (b - a) / len;
        const Vec3 off = sideOf(flatDir(a, b)) * h + Vec3{0, lift, 0};
        // Starting at -phase resumes the pattern from the previous segment. With dash 3, gap 2 and
        // a first segment of 7, dashes cover 0..3 and 5..7, and phase becomes 2. The next segment
        // starts at t = -2 and draws 0..1, the metre still owed.
        for (float t = -phase; t < len; t += period) {
            const float s0 = std::max(t, 0.0f), s1 = std::min(t + dash, len);
            if (s1 <= s0) continue;
            const Vec3 c0 = a + dir * s0, c1 = a + dir * s1;
            quad(m, c0 + off, c0 - off, c1 - off, c1 + off, {0, 1, 0});
        }
        phase = std::fmod(phase + len, period);
    }
    m.finish();
    return m;
}

}  // namespace engine::meshes
