#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/DrawList.h"

namespace engine::ui {

/// A convex polygon, counter-clockwise, in a widget's local canvas units.
using Polygon = std::vector<Vec2>;

/// Appends widget geometry to a DrawList: convex polygons in solid colour and textured quads,
/// merging consecutive triangles that share a texture and clip rectangle into one command.
class MeshBuilder {
public:
    /// Working storage for tessellation (screen loops, normals, shape pieces, text lines).
    /// Whoever builds every frame keeps one and passes it in, so that a frame's shapes reuse
    /// the last frame's memory instead of allocating.
    struct Scratch {
        std::vector<Vec2> loop, loop2, normals, normals2, edges;
        std::vector<Polygon> pieces, cut;  ///< shape pieces; only the first `count` are in use
        size_t pieceCount = 0, cutCount = 0;
        /// One laid-out line of text: its bytes and its width in baked pixels.
        struct TextLine {
            size_t begin = 0, end = 0;
            float width = 0;
        };
        std::vector<TextLine> lines;
        std::vector<std::uint32_t> ring;  ///< vertex indices while a convex loop is filled
    };

    /// `scratch` may be null: the builder then keeps storage of its own for its lifetime.
    MeshBuilder(const MeshBuilder&) = delete;
    MeshBuilder& operator=(const MeshBuilder&) = delete;
    explicit MeshBuilder(DrawList& list, Scratch* scratch = nullptr)
        : list_(list), scratch_(scratch ? scratch : &own_) {}

    /// A convex polygon in local units, mapped to the screen by `toScreen`, solid `color`. With
    /// `antialias`, a one-pixel fringe fading to transparent smooths its edges (leave it off for
    /// pieces that tile, where fringes would show as seams).
    void polygon(const Polygon& local, const Affine2& toScreen, Color color, bool antialias = true);
    /// The closed band between two loops of equal length (a ring), antialiased on both edges.
    void band(const Polygon& outerLocal, const Polygon& innerLocal, const Affine2& toScreen, Color color);
    /// A quad given by four screen corners (lower-left, upper-left, upper-right, lower-right)
    /// and their texture coordinates, tinted by `color`.
    void quad(const Vec2 (&corners)[4], const Vec2 (&uvs)[4], Color color,
              const std::shared_ptr<const Texture>& texture);
    /// A convex polygon already in screen pixels, counter-clockwise on screen, `count` points
    /// (3..64), solid `color` with the same fringe as polygon(). Allocates nothing beyond the
    /// list's own growth: for geometry made afresh every frame (maps, gauges).
    void convex(const Vec2* screen, size_t count, Color color);
    /// Clips everything added from now on to `rect` (screen pixels), or stops clipping.
    void setScissor(std::optional<ScissorRect> rect) { scissor_ = rect; }
    /// The clip rectangle in force now.
    [[nodiscard]] const std::optional<ScissorRect>& scissor() const { return scissor_; }

    [[nodiscard]] DrawList& list() { return list_; }
    /// Working storage for the widgets that tessellate through this builder.
    [[nodiscard]] Scratch& scratch() { return *scratch_; }

    /// The 1×1 opaque white texture solid shapes are drawn with.
    [[nodiscard]] static const std::shared_ptr<const Texture>& whiteTexture();
    /// A fresh texture id (never 0, never reused).
    [[nodiscard]] static std::uint32_t newTextureId();

private:
    void use(const std::shared_ptr<const Texture>& texture);
    /// A colour as the vertex bytes, converted once per shape rather than per vertex.
    struct Rgba8 {
        std::uint8_t r, g, b, a;
    };
    [[nodiscard]] static Rgba8 bytes(Color c);
    std::uint32_t vertex(Vec2 p, Vec2 uv, Rgba8 c);  // returns its index
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    /// Triangles covering the convex loop of `count` vertices from `first`, counter-clockwise.
    void fillConvex(std::uint32_t first, std::uint32_t count);

    void screenLoop(const Polygon& local, const Affine2& toScreen, std::vector<Vec2>& out) const;
    void outwardNormals(const std::vector<Vec2>& pts, std::vector<Vec2>& out);

    DrawList& list_;
    Scratch own_;
    Scratch* scratch_;
    std::optional<ScissorRect> scissor_;
};

/// Shapes and clipping for widget geometry, all in local canvas units.
namespace shapes {
/// The ellipse inscribed in the rectangle shrunk by `inset` on every side.
[[nodiscard]] Polygon insetEllipse(Vec2 min, Vec2 max, float inset, int segments = 48);
[[nodiscard]] Polygon rectangle(Vec2 min, Vec2 max);
/// A rectangle with corners rounded by `radius` (clamped to half the shorter side).
[[nodiscard]] Polygon roundedRectangle(Vec2 min, Vec2 max, float radius);
/// The ellipse inscribed in the rectangle.
[[nodiscard]] Polygon ellipse(Vec2 min, Vec2 max, int segments = 48);
/// The same shapes written into `out` (its memory reused): for geometry made every frame.
void rectangle(Vec2 min, Vec2 max, Polygon& out);
void roundedRectangle(Vec2 min, Vec2 max, float radius, Polygon& out);
void ellipse(Vec2 min, Vec2 max, int segments, Polygon& out);
/// ring() as `count` pieces written into `out` from its start, reusing the pieces there.
void ring(Vec2 min, Vec2 max, float thickness, int segments, std::vector<Polygon>& out, size_t& count);
/// The band between the inscribed ellipse and one `thickness` units inside it, as convex quads.
[[nodiscard]] std::vector<Polygon> ring(Vec2 min, Vec2 max, float thickness, int segments = 48);
/// The part of `poly` where dot(normal, p) >= offset (Sutherland–Hodgman, one plane).
[[nodiscard]] Polygon clip(const Polygon& poly, Vec2 normal, float offset);
/// clip() written into `out` (left empty when less than a triangle remains); `out` is not `poly`.
void clip(const Polygon& poly, Vec2 normal, float offset, Polygon& out);
}  // namespace shapes

}  // namespace engine::ui
