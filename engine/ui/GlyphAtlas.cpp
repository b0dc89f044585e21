/*
 * Packs glyph bitmaps into one single-channel texture, side by side along shelves that stack
 * upwards. A caller gets a place from allocate(), which may first make the texture higher, and
 * then fills it with write(). Once allocate() has nothing left, reset() clears it all and packing
 * starts again from the bottom.
 */
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/ui/MeshBuilder.h"

namespace engine::ui {

namespace {
constexpr int kPadding = 1;  // keeps bilinear filtering from bleeding between glyphs
}

GlyphAtlas::GlyphAtlas() : texture_(std::make_shared<Texture>()) {
    texture_->id = MeshBuilder::newTextureId();
    texture_->format = PixelFormat::A8;
    texture_->width = kSize;
    resize(kFirstHeight);
}

// Rows are kept: packing goes on where it was, and every place handed out stays valid.
void GlyphAtlas::resize(int height) {
    height_ = height;
    texture_->height = height;
    texture_->pixels.resize(static_cast<size_t>(kSize) * static_cast<size_t>(height), 0);
    ++texture_->version;
}

std::optional<std::pair<int, int>> GlyphAtlas::allocate(int width, int height) {
    const int w = width + kPadding, h = height + kPadding;
    if (w > kSize || h > kSize) return std::nullopt;
    if (cursorX_ + w > kSize) {
        shelfY_ += shelfHeight_;
        shelfHeight_ = 0;
        cursorX_ = 0;
    }
    // Full is judged against kSize, not the present height. With 128 rows, a shelf at 120 and h =
    // 20 the need is 140, so the texture doubles once to 256.
    if (shelfY_ + h > kSize) return std::nullopt;
    int rows = height_;
    while (shelfY_ + h > rows) rows *= 2;
    if (rows != height_) resize(rows);
    const std::pair<int, int> at{cursorX_, shelfY_};
    cursorX_ += w;
    shelfHeight_ = std::max(shelfHeight_, h);
    return at;
}

void GlyphAtlas::write(int x, int y, int width, int height, const std::uint8_t* topDown) {
    for (int row = 0; row < height; ++row) {
        // With y = 10 and height = 3, source row 0 lands in atlas row 12 and row 2 in row 10.
        std::uint8_t* dst = texture_->pixels.data() + static_cast<size_t>(y + height - 1 - row) * kSize + x;
        std::memcpy(dst, topDown + static_cast<size_t>(row) * width, static_cast<size_t>(width));
    }
    ++texture_->version;
}

void GlyphAtlas::reset() {
    std::fill(texture_->pixels.begin(), texture_->pixels.end(), std::uint8_t{0});
    shelfY_ = shelfHeight_ = cursorX_ = 0;
    ++texture_->version;
    ++generation_;
}

}  // namespace engine::ui
