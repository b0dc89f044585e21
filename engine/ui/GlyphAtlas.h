#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/ui/DrawList.h"

namespace engine::ui {

/// One A8 texture that every baked glyph shares, packed in shelves (rows of the tallest glyph so
/// far) from row 0 up. It is kSize wide and only as high as its shelves need (kFirstHeight, then
/// doubling up to kSize, the rows kept): the game's screens of text fill a tenth of it, and each of
/// its pixels is held twice (here and by the GPU). When it fills up it is wiped and packing starts
/// again (version bumps; fonts re-bake on demand). 1024×1024 holds several thousand UI-sized
/// glyphs.
class GlyphAtlas {
public:
    static constexpr int kSize = 1024;
    static constexpr int kFirstHeight = 128;  // the menus and the level use 65 to 75 rows

    GlyphAtlas();
    /// Where a `width`×`height` bitmap goes (lower-left pixel), or empty when the atlas is full
    /// (the caller then calls reset() and asks again).
    [[nodiscard]] std::optional<std::pair<int, int>> allocate(int width, int height);
    /// Copies a top-down bitmap of `width`×`height` coverage bytes to (x, y), flipping it so that
    /// atlas row 0 is the lowest.
    void write(int x, int y, int width, int height, const std::uint8_t* topDown);
    /// Rows in the texture now (kFirstHeight to kSize, a power of two). A place's v coordinate
    /// over kSize times vScale() is its coordinate in the texture as it is.
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] float vScale() const { return static_cast<float>(kSize) / static_cast<float>(height_); }
    /// Forgets every glyph (their places may be reused); bumps the version.
    void reset();
    /// Increases on every reset, so bakers know their cached places are gone.
    [[nodiscard]] std::uint32_t generation() const { return generation_; }

    [[nodiscard]] const std::shared_ptr<Texture>& texture() const { return texture_; }

private:
    void resize(int height);

    std::shared_ptr<Texture> texture_;
    int height_ = 0;
    int shelfY_ = 0;  // bottom of the current shelf
    int shelfHeight_ = 0;
    int cursorX_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace engine::ui
