#include "engine/ui/MeshBuilder.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine::ui {

namespace {
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(math::clamp01(v) * 255.0f)); }

bool sameScissor(const std::optional<ScissorRect>& a, const std::optional<ScissorRect>& b) {
    if (a.has_value() != b.has_value()) return false;
    if (!a) return true;
    return a->x == b->x && a->y == b->y && a->width == b->width && a->height == b->height;
}
}  // namespace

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

void MeshBuilder::use(const std::shared_ptr<const Texture>& texture) {
    if (std::none_of(list_.textures.begin(), list_.textures.end(),
                     [&](const auto& t) { return t->id == texture->id; }))
        list_.textures.push_back(texture);
    const auto first = static_cast<std::uint32_t>(list_.indices.size());
    if (!list_.commands.empty()) {
        DrawCommand& last = list_.commands.back();
        if (last.textureId == texture->id && sameScissor(last.scissor, scissor_)) return;
        if (last.indexCount == 0) {
            last = DrawCommand{texture->id, first, 0, scissor_};
            return;
        }
    }
    list_.commands.push_back(DrawCommand{texture->id, first, 0, scissor_});
}

std::uint32_t MeshBuilder::vertex(Vec2 p, Vec2 uv, Color c) {
    list_.vertices.push_back(Vertex{p.x, p.y, uv.x, uv.y, toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)});
    return static_cast<std::uint32_t>(list_.vertices.size() - 1);
}

void MeshBuilder::polygon(const Polygon& local, const Affine2& toScreen, Color color) {
    if (local.size() < 3 || color.a <= 0.0f) return;
    use(whiteTexture());
    // A mirrored map (negative scale) flips the winding; the renderer does not cull, but keep
    // the promise of counter-clockwise triangles anyway.
    const bool flip = toScreen.determinant() < 0;
    const std::uint32_t base = vertex(toScreen.apply(local[0]), {0.5f, 0.5f}, color);
    for (size_t i = 1; i < local.size(); ++i) vertex(toScreen.apply(local[i]), {0.5f, 0.5f}, color);
    for (std::uint32_t i = 1; i + 1 < local.size(); ++i) {
        list_.indices.push_back(base);
        list_.indices.push_back(base + (flip ? i + 1 : i));
        list_.indices.push_back(base + (flip ? i : i + 1));
    }
    list_.commands.back().indexCount += static_cast<std::uint32_t>(3 * (local.size() - 2));
}

void MeshBuilder::quad(const Vec2 (&corners)[4], const Vec2 (&uvs)[4], Color color,
                       const std::shared_ptr<const Texture>& texture) {
    if (color.a <= 0.0f || !texture) return;
    use(texture);
    const std::uint32_t base = vertex(corners[0], uvs[0], color);
    for (int i = 1; i < 4; ++i) vertex(corners[i], uvs[i], color);
    // Corners go lower-left, upper-left, upper-right, lower-right: clockwise on screen, so the
    // triangles list them in reverse.
    const std::uint32_t tri[6] = {base, base + 3, base + 2, base, base + 2, base + 1};
    list_.indices.insert(list_.indices.end(), std::begin(tri), std::end(tri));
    list_.commands.back().indexCount += 6;
}

namespace shapes {

Polygon rectangle(Vec2 min, Vec2 max) { return {min, {max.x, min.y}, max, {min.x, max.y}}; }

Polygon roundedRectangle(Vec2 min, Vec2 max, float radius) {
    const float r = std::clamp(radius, 0.0f, std::min(max.x - min.x, max.y - min.y) * 0.5f);
    if (r <= 0.0f) return rectangle(min, max);
    constexpr int kSteps = 8;   // per quarter circle
    const Vec2 centres[4] = {{max.x - r, min.y + r}, {max.x - r, max.y - r}, {min.x + r, max.y - r}, {min.x + r, min.y + r}};
    Polygon out;
    out.reserve(4 * (kSteps + 1));
    for (int corner = 0; corner < 4; ++corner) {
        const float start = -90.0f + 90.0f * static_cast<float>(corner);
        for (int i = 0; i <= kSteps; ++i) {
            const float a = (start + 90.0f * static_cast<float>(i) / kSteps) * kDegToRad;
            out.push_back(centres[corner] + Vec2{std::cos(a), std::sin(a)} * r);
        }
    }
    return out;
}

Polygon ellipse(Vec2 min, Vec2 max, int segments) {
    const Vec2 c = (min + max) * 0.5f;
    const Vec2 r = (max - min) * 0.5f;
    Polygon out;
    out.reserve(static_cast<size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back({c.x + std::cos(a) * r.x, c.y + std::sin(a) * r.y});
    }
    return out;
}

std::vector<Polygon> ring(Vec2 min, Vec2 max, float thickness, int segments) {
    const Vec2 c = (min + max) * 0.5f;
    const Vec2 outer = (max - min) * 0.5f;
    const float t = std::clamp(thickness, 0.0f, std::min(outer.x, outer.y));
    const Vec2 inner{outer.x - t, outer.y - t};
    std::vector<Polygon> out;
    out.reserve(static_cast<size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vec2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
        out.push_back({{c.x + d0.x * inner.x, c.y + d0.y * inner.y}, {c.x + d0.x * outer.x, c.y + d0.y * outer.y},
                       {c.x + d1.x * outer.x, c.y + d1.y * outer.y}, {c.x + d1.x * inner.x, c.y + d1.y * inner.y}});
    }
    return out;
}

Polygon clip(const Polygon& poly, Vec2 normal, float offset) {
    Polygon out;
    if (poly.empty()) return out;
    out.reserve(poly.size() + 1);
    auto side = [&](Vec2 p) { return normal.x * p.x + normal.y * p.y - offset; };
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vec2 a = poly[i];
        const Vec2 b = poly[(i + 1) % poly.size()];
        const float sa = side(a), sb = side(b);
        if (sa >= 0) out.push_back(a);
        if ((sa >= 0) != (sb >= 0)) out.push_back(a + (b - a) * (sa / (sa - sb)));
    }
    return out.size() >= 3 ? out : Polygon{};
}

}  // namespace shapes

}  // namespace engine::ui
