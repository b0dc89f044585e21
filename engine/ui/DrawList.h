#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine::ui {

/// Pixel layout of a CPU-side texture.
enum class PixelFormat : std::uint8_t {
    RGBA8,  ///< 4 bytes per pixel, straight (non-premultiplied) alpha
    A8,     ///< 1 byte per pixel: coverage; sample as white with that alpha
};

/// A texture the UI draws with, kept as CPU pixels (the font atlas, the white pixel, sprites).
/// The renderer uploads it on first sight and again whenever `version` changes. Rows run
/// bottom-up (row 0 is the lowest, v = 0), matching GL's texture origin.
struct Texture {
    std::uint32_t id = 0;  ///< stable, unique, non-zero while the texture lives
    PixelFormat format = PixelFormat::RGBA8;
    int width = 0;                     ///< pixels, >= 1
    int height = 0;                    ///< pixels, >= 1
    std::uint32_t version = 1;         ///< bumped on every change to `pixels`
    std::vector<std::uint8_t> pixels;  ///< width × height × (4 or 1) bytes
};

/// One UI vertex. Position in screen pixels (origin lower-left, +Y up), texture coordinates
/// 0..1 (origin lower-left), colour as straight-alpha 0..255 multiplied with the texture.
struct Vertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

/// A clip rectangle in screen pixels (origin lower-left, +Y up).
struct ScissorRect {
    int x = 0, y = 0;
    int width = 0, height = 0;
};

/// One draw call: a run of indexed triangles with one texture and optional clipping.
struct DrawCommand {
    std::uint32_t textureId = 0;         ///< a Texture::id in DrawList::textures
    std::uint32_t firstIndex = 0;        ///< into DrawList::indices
    std::uint32_t indexCount = 0;        ///< a multiple of 3
    std::optional<ScissorRect> scissor;  ///< no clipping when empty
};

/// Everything the UI wants drawn this frame, in back-to-front order, as plain data: the
/// renderer draws it with alpha blending, no depth test, an orthographic projection of
/// 0..screenWidth × 0..screenHeight, and needs to know nothing about widgets.
/// Built by engine::ui::UiSystem once per frame (world canvases, then immediate labels).
struct DrawList {
    int screenWidth = 0;  ///< pixels the list was laid out for
    int screenHeight = 0;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  ///< triangles, counter-clockwise
    std::vector<DrawCommand> commands;
    /// Every texture a command refers to. Shared: the list does not copy pixel buffers.
    std::vector<std::shared_ptr<const Texture>> textures;

    void clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
        textures.clear();
    }
    [[nodiscard]] const Texture* findTexture(std::uint32_t id) const {
        for (const auto& t : textures)
            if (t && t->id == id) return t.get();
        return nullptr;
    }
};

/// The list built for the frame being rendered (UiSystem publishes it in step 6, before the
/// renderer draws). Empty until something publishes one. Main thread only.
[[nodiscard]] const DrawList& currentDrawList();
/// Makes `list` the current one (the previous list's buffers are handed back in `list` so the
/// next frame reuses their memory).
void publishDrawList(DrawList& list);

}  // namespace engine::ui
