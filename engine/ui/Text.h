#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine::ui {

/// A text label in its object's rectangle: UTF-8 text in a TrueType font (DejaVu Sans unless
/// another is named), a size in canvas units (the em size; it scales with the canvas), a colour
/// and one of nine alignments. Lines break at "\n" and, with wrap on, between words that would
/// pass the right edge; text may run out of the rectangle vertically. Text does not catch
/// presses unless raycastTarget is set. The class-wide text scale (the player's larger-text
/// setting) grows every label up to that factor, as far as its rectangle holds the text, and
/// never below its own size: layouts keep their places at any scale.
class Text final : public Graphic {
public:
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    static void describe(Fields<Text>& fields);
    Text() { raycastTarget_ = false; }

    /// The text as written (the source language): what the code and the log see.
    [[nodiscard]] const std::string& text() const { return text_; }
    void setText(std::string t) {
        text_ = std::move(t);
        args_.clear();
        shownVersion_ = kStale;
    }
    /// Copies `t` into the text's own storage, which it reuses: no allocation once it has held
    /// a text as long (for readouts written every frame).
    void assignText(std::string_view t) {
        if (t == text_ && args_.empty()) return;
        text_.assign(t);
        args_.clear();
        shownVersion_ = kStale;
    }
    /// A text built from `pattern` with "{0}".."{9}" filled from `args`: the pattern is what the
    /// string tables translate, so the filled-in text follows a language switch. text() is the
    /// pattern filled in as written.
    void setFormatted(std::string_view pattern, std::vector<std::string> args);
    /// The text as drawn: through the active string table (StringTable), recomputed only when
    /// the text or the table changed.
    [[nodiscard]] const std::string& shownText() const;
    /// False: drawn exactly as written, never through a string table (an advertiser's
    /// headline, a name). Default true.
    void setTranslated(bool on) {
        translated_ = on;
        shownVersion_ = kStale;
    }
    /// Em size in canvas units, >= 1.
    [[nodiscard]] float fontSize() const { return fontSize_; }
    void setFontSize(float size) { fontSize_ = size; }
    [[nodiscard]] Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment a) { alignment_ = a; }
    void setWrap(bool on) { wrap_ = on; }
    /// The font's resource name.
    void setFont(std::string name) { font_ = std::move(name); }

    void populate(MeshBuilder& mesh, const RectLayout& layout, Color tint) const override;

    /// The factor every Text's size is grown by where its rectangle has room, 1..2 (values
    /// outside are pulled in). 1 by default; the game sets it from the player's setting.
    static void setTextScale(float scale);
    [[nodiscard]] static float textScale();
    /// The em size the text is drawn at in `layout`: fontSize grown by the text scale as far as
    /// the wrapped text still fits the rectangle (never below fontSize).
    [[nodiscard]] float fittedSize(const RectLayout& layout) const;
    /// Screen pixels covered by the text's glyphs in `layout` (min x, min y, max x, max y),
    /// empty when nothing is drawn: what a layout check compares.
    struct Ink {
        Vec2 min, max;
    };
    [[nodiscard]] std::optional<Ink> inkBounds(const RectLayout& layout) const;

    /// Draws `text` in `rect` (local min, max) mapped by `toScreen`: the code Text and the
    /// immediate labels share. `size` is the em size in local units.
    static void draw(MeshBuilder& mesh, std::string_view text, const std::string& font, float size,
                     Alignment alignment, bool wrap, float lineSpacing, Vec2 min, Vec2 max,
                     const Affine2& toScreen, Color color);

private:
    static constexpr std::uint32_t kStale = ~0u;
    std::string text_;
    std::string pattern_;            // with args_: the source of a formatted text
    std::vector<std::string> args_;  // empty: text_ is the source itself
    mutable std::string shown_;
    mutable std::string shownSource_;  // text_ when shown_ was made
    mutable std::uint32_t shownVersion_ = kStale;
    bool translated_ = true;  // StringTable::version() shown_ was made for
    std::string font_ = "DejaVuSans";
    float fontSize_ = 24.0f;
    Alignment alignment_ = Alignment::UpperLeft;
    bool wrap_ = true;
    float lineSpacing_ = 1.0f;
    // fittedSize() of the last layout asked, kept while the text, size, box and scale stay.
    mutable std::string fitText_;
    mutable float fitKey_[5] = {-1, -1, -1, -1, -1};
    mutable float fitSize_ = 0;
};

}  // namespace engine::ui
