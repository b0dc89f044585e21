/*
 * Turns filled shapes and textured quads into the vertices, indices and draw commands of one draw
 * list. For a shape, use() opens or continues a command for its texture and the current scissor,
 * and then vertices and triangles are appended, so use() must come before the first triangle.
 * Solid shapes sample a shared white texel, and their smooth edges are an extra strip fading to
 * zero alpha. Working loops and normals live in a scratch that later calls overwrite. The shapes
 * functions at the end build counter-clockwise outlines and clip them against half-planes.
 */
#include "engine/ui/MeshBuilder.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine::ui {

namespace {
// Adding 0.5 before the cut to an integer rounds to the nearest: 0.5 gives 128, and clamping first
// keeps the result in 0..255.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(math::clamp01(v) * 255.0f + 0.5f); }

bool sameScissor(const std::optional<ScissorRect>& a, const std::optional<ScissorRect>& b) {
    if (a.has_value() != b.has_value()) return false;
    if (!a) return true;
    return a->x == b->x && a->y == b->y && a->width == b->width && a->height == b->height;
}
}  // namespace

// Ids start at 1 and the counter is atomic, so calls from several threads get different ids.
std::uint32_t MeshBuilder::newTextureId() {
    static std::atomic<std::uint32_t> next{1};
    return next.fetch_add(1);
}

const std::shared_ptr<const Texture>& MeshBuilder::whiteTexture() {
    static const std::shared_ptr<const Texture> white = [] {
        auto t = std::make_shared<Texture>();
        t->id = newTextureId();
        t->format = PixelFormat::RGBA8;
        t->width = 1;
        t->height = 1;
        t->pixels = {255, 255, 255, 255};
        return std::shared_ptr<const Texture>(std::move(t));
    }();
    return white;
}

// Consecutive shapes with the same texture and scissor share one command. The texture goes into
// the list once per id, and a new command begins at the present end of the indices.
void MeshBuilder::use(const std::shared_ptr<const Texture>& texture) {
    if (std::none_of(list_.textures.begin(), list_.textures.end(),
                     [&](const auto& t) { return t->id == texture->id; }))
        list_.textures.push_back(texture);
    const auto first = static_cast<std::uint32_t>(list_.indices.size());
    if (!list_.commands.empty()) {
        DrawCommand& last = list_.commands.back();
        if (last.textureId == texture->id && sameScissor(last.scissor, scissor_)) return;
        // A last command that never got a triangle is overwritten rather than left empty in the
        // list.
        if (last.indexCount == 0) {
            last = DrawCommand{texture->id, first, 0, scissor_};
            return;
        }
    }
    list_.commands.push_back(DrawCommand{texture->id, first, 0, scissor_});
}

MeshBuilder::Rgba8 MeshBuilder::bytes(Color c) {
    return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

// Returns the new vertex's index; callers add offsets to the first one, so a loop's vertices must
// be appended without others in between.
std::uint32_t MeshBuilder::vertex(Vec2 p, Vec2 uv, Rgba8 c) {
    list_.vertices.push_back(Vertex{p.x, p.y, uv.x, uv.y, c.r, c.g, c.b, c.a});
    return static_cast<std::uint32_t>(list_.vertices.size() - 1);
}

void MeshBuilder::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    list_.indices.push_back(a);
    list_.indices.push_back(b);
    list_.indices.push_back(c);
    list_.commands.back().indexCount += 3;
}

// Halves the loop until one triangle is left: every pass cuts the triangles (k, k+1, k+2) for
// even k from what remains. The same n - 2 triangles as a fan, but a fan from one point makes
// long slivers across the whole shape, and a software rasteriser pays for every partly covered
// block of every triangle: this way most of the area falls in a few large triangles in the
// middle and the small ones stay along the edge. Pixels are the same, as the shape's colour is.
void MeshBuilder::fillConvex(std::uint32_t first, std::uint32_t count) {
    std::vector<std::uint32_t>& ring = scratch_->ring;
    ring.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) ring[i] = first + i;
    size_t m = count;
    // Eight points give (0,1,2), (2,3,4), (4,5,6) and leave 0, 2, 4, 6, 7; then (0,2,4), (4,6,7)
    // leave 0, 4, 7; the last pass cuts (0,4,7). That is 3 + 2 + 1 = 6 triangles, or n - 2.
    while (m >= 3) {
        size_t kept = 0, k = 0;
        for (; k + 2 < m; k += 2) {
            triangle(ring[k], ring[k + 1], ring[k + 2]);
            ring[kept++] = ring[k];
        }
        for (; k < m; ++k) ring[kept++] = ring[k];  // the one or two points past the last cut
        m = kept;
    }
}

namespace {

constexpr float kFringe = 1.0f;  // screen pixels over which an edge fades out

}  // namespace

// The loop in screen space, counter-clockwise, without repeated points.
void MeshBuilder::screenLoop(const Polygon& local, const Affine2& toScreen, std::vector<Vec2>& pts) const {
    pts.clear();
    for (Vec2 p : local) {
        const Vec2 q = toScreen.apply(p);
        // Near-equal points are dropped because an edge of no length has no direction for a
        // normal.
        if (pts.empty() || (q - pts.back()).length() > 1e-3f) pts.push_back(q);
    }
    while (pts.size() > 1 && (pts.front() - pts.back()).length() <= 1e-3f) pts.pop_back();
    // A mirroring transform turns the winding round; reversing makes it counter-clockwise again,
    // which the outward normals depend on.
    if (toScreen.determinant() < 0) std::reverse(pts.begin(), pts.end());
}

// Outward vertex normals of a counter-clockwise loop, lengthened at corners (mitre, capped) so
// that the fringe keeps its width.
void MeshBuilder::outwardNormals(const std::vector<Vec2>& pts, std::vector<Vec2>& out) {
    const size_t n = pts.size();
    std::vector<Vec2>& edge = scratch_->edges;
    edge.resize(n);
    out.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 d = pts[(i + 1) % n] - pts[i];
        const float len = d.length();
        // Turns the edge direction a quarter clockwise, which is outwards here: an edge along +x
        // gets (0, -1).
        edge[i] = len > 0 ? Vec2{d.y / len, -d.x / len} : Vec2{};
    }
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = edge[(i + n - 1) % n], b = edge[i];
        Vec2 m = a + b;
        const float len = m.length();
        // The two normals cancel where the loop doubles back on itself, leaving no direction to
        // scale.
        if (len < 1e-4f) {
            out[i] = b;
            continue;
        }
        m = m / len;
        // The cosine of half the turn. At the lower-right corner of a square it is about 0.707, so
        // the normal grows to (1, -1) and both edges still move one unit; the floor of 0.5 caps
        // the length at 2.
        const float c = std::max(m.x * b.x + m.y * b.y, 0.5f);
        out[i] = m / c;
    }
}

void MeshBuilder::polygon(const Polygon& local, const Affine2& toScreen, Color color, bool antialias) {
    if (local.size() < 3 || color.a <= 0.0f) return;
    std::vector<Vec2>& pts = scratch_->loop;
    screenLoop(local, toScreen, pts);
    if (pts.size() < 3) return;
    use(whiteTexture());
    const auto n = static_cast<std::uint32_t>(pts.size());
    const Vec2 uv{0.5f, 0.5f};
    const Rgba8 solid = bytes(color);
    Rgba8 clear = solid;
    clear.a = 0;
    // Without the fringe the outline stays exactly on the edge, so neighbouring pieces meet.
    if (!antialias) {
        const std::uint32_t base = vertex(pts[0], uv, solid);
        for (std::uint32_t i = 1; i < n; ++i) vertex(pts[i], uv, solid);
        fillConvex(base, n);
        return;
    }
    std::vector<Vec2>& normals = scratch_->normals;
    outwardNormals(pts, normals);
    const std::uint32_t inner = static_cast<std::uint32_t>(list_.vertices.size());
    // The fringe straddles the true edge, half a pixel inside and half outside, so the shape keeps
    // its apparent size.
    for (std::uint32_t i = 0; i < n; ++i) vertex(pts[i] - normals[i] * (kFringe * 0.5f), uv, solid);
    const std::uint32_t outer = static_cast<std::uint32_t>(list_.vertices.size());
    for (std::uint32_t i = 0; i < n; ++i) vertex(pts[i] + normals[i] * (kFringe * 0.5f), uv, clear);
    fillConvex(inner, n);
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t j = (i + 1) % n;
        triangle(inner + i, outer + i, outer + j);
        triangle(inner + i, outer + j, inner + j);
    }
}

// Takes points already in screen space. They must be counter-clockwise and convex, as nothing here
// reorders them or drops repeats the way screenLoop() does for polygon(). Fewer than 3 points,
// more than 64 or a colour without opacity draw nothing.
void MeshBuilder::convex(const Vec2* screen, size_t count, Color color) {
    if (count < 3 || count > 64 || color.a <= 0.0f) return;
    use(whiteTexture());
    const auto n = static_cast<std::uint32_t>(count);
    const Vec2 uv{0.5f, 0.5f};
    const Rgba8 solid = bytes(color);
    Rgba8 clear = solid;
    clear.a = 0;
    // The outward normal of the edge from point i to the next, for a counter-clockwise loop.
    const auto edgeNormal = [&](std::uint32_t i) {
        const Vec2 d = screen[(i + 1) % n] - screen[i];
        const float len = d.length();
        return len > 0 ? Vec2{d.y / len, -d.x / len} : Vec2{};
    };
    const auto cornerNormal = [&](std::uint32_t i) {
        const Vec2 a = edgeNormal((i + n - 1) % n), b = edgeNormal(i);
        Vec2 m = a + b;
        const float len = m.length();
        if (len < 1e-4f) return b;
        m = m / len;
        return m / std::max(m.x * b.x + m.y * b.y, 0.5f);
    };
    const std::uint32_t inner = static_cast<std::uint32_t>(list_.vertices.size());
    for (std::uint32_t i = 0; i < n; ++i) vertex(screen[i] - cornerNormal(i) * (kFringe * 0.5f), uv, solid);
    const std::uint32_t outer = static_cast<std::uint32_t>(list_.vertices.size());
    for (std::uint32_t i = 0; i < n; ++i) vertex(screen[i] + cornerNormal(i) * (kFringe * 0.5f), uv, clear);
    fillConvex(inner, n);
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t j = (i + 1) % n;
        triangle(inner + i, outer + i, outer + j);
        triangle(inner + i, outer + j, inner + j);
    }
}

void MeshBuilder::band(const Polygon& outerLocal, const Polygon& innerLocal, const Affine2& toScreen,
                       Color color) {
    // Point i of one loop is joined to point i of the other, so the sizes must agree. For the same
    // reason repeated points stay in: dropping one from a single loop would shift the later pairs.
    if (outerLocal.size() < 3 || outerLocal.size() != innerLocal.size() || color.a <= 0.0f) return;
    std::vector<Vec2>& outerPts = scratch_->loop;
    std::vector<Vec2>& innerPts = scratch_->loop2;
    outerPts.clear();
    innerPts.clear();
    for (size_t i = 0; i < outerLocal.size(); ++i) {
        outerPts.push_back(toScreen.apply(outerLocal[i]));
        innerPts.push_back(toScreen.apply(innerLocal[i]));
    }
    if (toScreen.determinant() < 0) {
        std::reverse(outerPts.begin(), outerPts.end());
        std::reverse(innerPts.begin(), innerPts.end());
    }
    use(whiteTexture());
    std::vector<Vec2>& on = scratch_->normals;
    std::vector<Vec2>& in = scratch_->normals2;
    outwardNormals(outerPts, on);
    outwardNormals(innerPts, in);
    const Rgba8 solid = bytes(color);
    Rgba8 clear = solid;
    clear.a = 0;
    const Vec2 uv{0.5f, 0.5f};
    const auto n = static_cast<std::uint32_t>(outerPts.size());
    const float h = kFringe * 0.5f;
    // Four loops from the outside in: outer fringe, outer edge, inner edge, inner fringe.
    const std::uint32_t base = static_cast<std::uint32_t>(list_.vertices.size());
    for (std::uint32_t i = 0; i < n; ++i) vertex(outerPts[i] + on[i] * h, uv, clear);
    for (std::uint32_t i = 0; i < n; ++i) vertex(outerPts[i] - on[i] * h, uv, solid);
    // The inner loop's normals point away from the hole and into the band. Adding them therefore
    // gives the solid side and subtracting them the faded one, the reverse of the outer loop.
    for (std::uint32_t i = 0; i < n; ++i) vertex(innerPts[i] + in[i] * h, uv, solid);
    for (std::uint32_t i = 0; i < n; ++i) vertex(innerPts[i] - in[i] * h, uv, clear);
    // Three strips between the four loops: fade in, solid, fade out. Loop r begins at base + r *
    // n, so with 64 points the strip for ring = 1 joins base + 64 to base + 128.
    for (std::uint32_t ring = 0; ring < 3; ++ring) {
        const std::uint32_t a = base + ring * n, b = base + (ring + 1) * n;
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::uint32_t j = (i + 1) % n;
            triangle(b + i, a + i, a + j);
            triangle(b + i, a + j, b + j);
        }
    }
}

void MeshBuilder::quad(const Vec2 (&corners)[4], const Vec2 (&uvs)[4], Color color,
                       const std::shared_ptr<const Texture>& texture) {
    if (color.a <= 0.0f || !texture) return;
    use(texture);
    const Rgba8 c = bytes(color);
    const std::uint32_t base = vertex(corners[0], uvs[0], c);
    for (int i = 1; i < 4; ++i) vertex(corners[i], uvs[i], c);
    // Corners go lower-left, upper-left, upper-right, lower-right: clockwise on screen, so the
    // triangles list them in reverse.
    const std::uint32_t tri[6] = {base, base + 3, base + 2, base, base + 2, base + 1};
    list_.indices.insert(list_.indices.end(), std::begin(tri), std::end(tri));
    list_.commands.back().indexCount += 6;
}

namespace shapes {

Polygon rectangle(Vec2 min, Vec2 max) { return {min, {max.x, min.y}, max, {min.x, max.y}}; }

void rectangle(Vec2 min, Vec2 max, Polygon& out) {
    out.clear();
    out.insert(out.end(), {min, {max.x, min.y}, max, {min.x, max.y}});
}

Polygon roundedRectangle(Vec2 min, Vec2 max, float radius) {
    Polygon out;
    roundedRectangle(min, max, radius, out);
    return out;
}

void roundedRectangle(Vec2 min, Vec2 max, float radius, Polygon& out) {
    // Limited to half the shorter side, so that the arcs do not overlap: 100 by 20 with a radius
    // of 30 gives 10.
    const float r = std::clamp(radius, 0.0f, std::min(max.x - min.x, max.y - min.y) * 0.5f);
    if (r <= 0.0f) {
        rectangle(min, max, out);
        return;
    }
    constexpr int kSteps = 8;  // per quarter circle
    // Starts at the lower-right corner, whose arc runs from -90 to 0 degrees; the next corner goes
    // on at the angle where the last ended, giving 4 * 9 = 36 points counter-clockwise.
    const Vec2 centres[4] = {
        {max.x - r, min.y + r}, {max.x - r, max.y - r}, {min.x + r, max.y - r}, {min.x + r, min.y + r}};
    out.clear();
    out.reserve(4 * (kSteps + 1));
    for (int corner = 0; corner < 4; ++corner) {
        const float start = -90.0f + 90.0f * static_cast<float>(corner);
        for (int i = 0; i <= kSteps; ++i) {
            const float a = (start + 90.0f * static_cast<float>(i) / kSteps) * kDegToRad;
            out.push_back(centres[corner] + Vec2{std::cos(a), std::sin(a)} * r);
        }
    }
}

Polygon insetEllipse(Vec2 min, Vec2 max, float inset, int segments) {
    const Vec2 d{inset, inset};
    return ellipse(min + d, max - d, segments);
}

Polygon ellipse(Vec2 min, Vec2 max, int segments) {
    Polygon out;
    ellipse(min, max, segments, out);
    return out;
}

void ellipse(Vec2 min, Vec2 max, int segments, Polygon& out) {
    const Vec2 c = (min + max) * 0.5f;
    const Vec2 r = (max - min) * 0.5f;
    out.clear();
    out.reserve(static_cast<size_t>(std::max(segments, 0)));
    for (int i = 0; i < segments; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back({c.x + std::cos(a) * r.x, c.y + std::sin(a) * r.y});
    }
}

std::vector<Polygon> ring(Vec2 min, Vec2 max, float thickness, int segments) {
    std::vector<Polygon> out;
    size_t count = 0;
    ring(min, max, thickness, segments, out, count);
    out.resize(count);
    return out;
}

void ring(Vec2 min, Vec2 max, float thickness, int segments, std::vector<Polygon>& out, size_t& count) {
    const Vec2 c = (min + max) * 0.5f;
    const Vec2 outer = (max - min) * 0.5f;
    // At the limit the inner ellipse has shrunk to nothing on the shorter axis; past it the radius
    // would turn negative.
    const float t = std::clamp(thickness, 0.0f, std::min(outer.x, outer.y));
    const Vec2 inner{outer.x - t, outer.y - t};
    count = 0;
    // A ring is not convex, so it becomes one four-cornered piece per segment, running from the
    // inner edge out, along and back in.
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vec2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
        if (out.size() <= count) out.emplace_back();
        Polygon& piece = out[count++];
        piece.clear();
        piece.insert(piece.end(), {{c.x + d0.x * inner.x, c.y + d0.y * inner.y},
                                   {c.x + d0.x * outer.x, c.y + d0.y * outer.y},
                                   {c.x + d1.x * outer.x, c.y + d1.y * outer.y},
                                   {c.x + d1.x * inner.x, c.y + d1.y * inner.y}});
    }
}

Polygon clip(const Polygon& poly, Vec2 normal, float offset) {
    Polygon out;
    clip(poly, normal, offset, out);
    return out;
}

// The polygon given as out must not be poly itself, as it is emptied before poly is read.
void clip(const Polygon& poly, Vec2 normal, float offset, Polygon& out) {
    out.clear();
    if (poly.empty()) return;
    auto side = [&](Vec2 p) { return normal.x * p.x + normal.y * p.y - offset; };
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vec2 a = poly[i];
        const Vec2 b = poly[(i + 1) % poly.size()];
        const float sa = side(a), sb = side(b);
        if (sa >= 0) out.push_back(a);
        // With sa = 3 and sb = -1 the crossing lies 3/4 of the way from a to b. One side is below
        // zero and the other is not, so the divisor cannot be zero.
        if ((sa >= 0) != (sb >= 0)) out.push_back(a + (b - a) * (sa / (sa - sb)));
    }
    // Fewer than three points enclose nothing, so they become the empty polygon that callers test
    // for.
    if (out.size() < 3) out.clear();
}

}  // namespace shapes

}  // namespace engine::ui
