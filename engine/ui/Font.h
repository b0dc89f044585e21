#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/DrawList.h"

namespace engine::ui {

class GlyphAtlas;

/// A TrueType font (stb_truetype), baked glyph by glyph into the shared GlyphAtlas at the pixel
/// sizes asked for. Sizes are em sizes in pixels. Fonts are found by resource name
/// ("DejaVuSans", "DejaVuSans-Bold") as NAME.ttf in the search folders.
class Font {
public:
    /// A glyph baked at one pixel size. Offsets are pixels from the pen on the baseline, +Y up.
    struct Glyph {
        float advance = 0;  ///< pen advance, pixels
        Vec2 min, max;      ///< bitmap corners relative to the pen (empty for a space)
        Vec2 uvMin, uvMax;  ///< in the atlas texture at its full height (v times atlasVScale() now)
        int index = 0;      ///< the font's glyph index (kerning)
    };

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The font of that name, loaded once and kept. An unknown name logs one line and gives the
    /// default font ("DejaVuSans"); null only when even that cannot be read.
    [[nodiscard]] static std::shared_ptr<Font> get(std::string_view name);
    /// Whether a font of that name can be found (the content checker asks).
    [[nodiscard]] static bool exists(std::string_view name);
    /// Adds a folder searched before the system's DejaVu folder (the game's content/fonts).
    static void addSearchFolder(std::string folder);
    /// The texture every glyph is baked into.
    [[nodiscard]] static const std::shared_ptr<Texture>& atlasTexture();
    /// What a glyph's v coordinates are multiplied by for the atlas texture as high as it is now
    /// (a power of two, so the product is exact).
    [[nodiscard]] static float atlasVScale();

    [[nodiscard]] const std::string& name() const { return name_; }
    /// Above and below the baseline (descent negative) and the baseline-to-baseline distance,
    /// in pixels at em size `px`.
    [[nodiscard]] float ascent(float px) const;
    [[nodiscard]] float descent(float px) const;
    [[nodiscard]] float lineHeight(float px) const;
    /// The glyph of a code point at pixel size `px` (1..512), baked on first use.
    [[nodiscard]] const Glyph& glyph(std::uint32_t codepoint, int px);
    /// Extra advance between two glyph indices, pixels at size `px`.
    [[nodiscard]] float kerning(int leftIndex, int rightIndex, int px) const;
    /// Width of one line of UTF-8 text at size `px`.
    [[nodiscard]] float measure(std::string_view utf8, int px);

private:
    Font() = default;
    [[nodiscard]] static std::shared_ptr<Font> load(const std::string& name);
    [[nodiscard]] float scaleFor(float px) const;
    /// Empty when the atlas has no room left.
    [[nodiscard]] std::optional<Glyph> bake(std::uint32_t codepoint, int px);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string name_;
    /// The caches hold a fixed number of slots, made with the font, so that text changing every
    /// frame (a timer, a speed) never allocates for a glyph or a pair it has not met before.
    /// Open addressing with linear probing; kEmptyKey marks a free slot.
    static constexpr std::uint64_t kEmptyKey = ~std::uint64_t{0};
    static constexpr size_t kGlyphSlots = 2048;    // power of two; a full table starts again
    static constexpr size_t kKerningSlots = 2048;  // power of two; pairs past it are not kept
    struct GlyphSlot {
        std::uint64_t key = kEmptyKey;  // pixel size << 32 | code point
        Glyph glyph;
    };
    struct KerningSlot {
        std::uint64_t key = kEmptyKey;  // left glyph index << 32 | right glyph index
        int units = 0;                  // font units; stb's lookup is slow
    };
    [[nodiscard]] static size_t slotOf(std::uint64_t key, size_t slots);
    void forgetGlyphs();

    std::vector<GlyphSlot> glyphs_;
    size_t glyphCount_ = 0;
    mutable std::vector<KerningSlot> kerning_;
    mutable size_t kerningCount_ = 0;
    std::vector<std::uint8_t> bitmap_;  // bake()'s coverage, reused for every glyph
    std::uint32_t atlasGeneration_ = 0;
};

/// Decodes the next code point of UTF-8 text at `i` (advancing it); bad bytes give U+FFFD.
[[nodiscard]] std::uint32_t nextCodepoint(std::string_view text, size_t& i);

}  // namespace engine::ui
