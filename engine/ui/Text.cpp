#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"
#include "engine/ui/StringTable.h"

namespace engine::ui {

void Text::describe(Fields<Text>& f) {
    describeGraphic(f);
    f.field("text", &Text::text_)
        .resource("font", &Text::font_, ResourceKind::Font)
        .field("fontSize", &Text::fontSize_)
        .enumField("alignment", &Text::alignment_,
                   {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
                    "LowerLeft", "LowerCenter", "LowerRight"})
        .field("wrap", &Text::wrap_)
        .field("lineSpacing", &Text::lineSpacing_)
        .field("translated", &Text::translated_);
}

void Text::setFormatted(std::string_view pattern, std::vector<std::string> args) {
    pattern_.assign(pattern);
    args_ = std::move(args);
    StringTable::format(pattern_, args_, text_);
    if (args_.empty()) pattern_.clear();
    shownVersion_ = kStale;
}

const std::string& Text::shownText() const {
    const std::uint32_t version = StringTable::version();
    // The source is compared too: a scene file's field or a tool may write it directly.
    if (shownVersion_ == version && (!args_.empty() || shownSource_ == text_)) return shown_;
    shownVersion_ = version;
    shownSource_.assign(text_);
    if (!translated_)
        shown_.assign(text_);
    else if (args_.empty())
        shown_.assign(StringTable::translate(text_));
    else
        StringTable::format(StringTable::translate(pattern_), args_, shown_);
    return shown_;
}

namespace {

float& scaleValue() {
    static float s = 1.0f;
    return s;
}

}  // namespace

void Text::setTextScale(float scale) {
    scaleValue() = std::isnan(scale) ? 1.0f : std::clamp(scale, 1.0f, 2.0f);
}
float Text::textScale() { return scaleValue(); }

void Text::populate(MeshBuilder& mesh, const RectLayout& layout, Color tint) const {
    draw(mesh, shownText(), font_, fittedSize(layout), alignment_, wrap_, lineSpacing_, layout.min,
         layout.max, layout.toScreen, multiply(color_, tint));
}

namespace {

using Line = MeshBuilder::Scratch::TextLine;

// Greedy word wrap of one paragraph (no "\n" inside) into lines no wider than `maxWidth` pixels,
// a word wider than that standing alone on its line.
void wrapParagraph(Font& font, std::string_view text, size_t begin, size_t end, int px, float maxWidth,
                   bool wrap, std::vector<Line>& out) {
    const float space = font.glyph(' ', px).advance;
    Line line{begin, begin, 0};
    size_t i = begin;
    bool first = true;
    while (i <= end) {
        size_t wordEnd = text.find(' ', i);
        if (wordEnd == std::string_view::npos || wordEnd > end) wordEnd = end;
        const float w = font.measure(text.substr(i, wordEnd - i), px);
        if (!first && wrap && line.width + space + w > maxWidth) {
            out.push_back(line);
            line = Line{i, wordEnd, w};
        } else {
            line.width += (first ? 0.0f : space) + w;
            line.end = wordEnd;
        }
        first = false;
        i = wordEnd + 1;
    }
    out.push_back(line);
}

// The lines of `text` at em size `size` (local units) for a box `boxWidth` wide, and the
// baked pixel size with local units per baked pixel. False when the font is missing.
struct Laid {
    std::shared_ptr<Font> font;
    int px = 1;
    float unit = 1;
};

bool layOut(std::string_view text, const std::string& fontName, float size, float screenScale, bool wrap,
            float boxWidth, std::vector<Line>& lines, Laid& out) {
    out.font = Font::get(fontName);
    if (!out.font) return false;
    // Bake at the size the glyphs have on screen so that they stay crisp at any canvas scale.
    out.px = std::clamp(static_cast<int>(std::lround(size * std::max(screenScale, 1e-3f))), 1, 512);
    out.unit = size / static_cast<float>(out.px);  // local units per baked pixel
    lines.clear();
    const float maxWidth = boxWidth / out.unit;
    for (size_t start = 0;;) {
        size_t nl = text.find('\n', start);
        const size_t stop = nl == std::string_view::npos ? text.size() : nl;
        wrapParagraph(*out.font, text, start, stop, out.px, maxWidth, wrap, lines);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return true;
}

// Calls fn(lo, hi, glyph) for every visible glyph's local quad of text laid out in lines.
template <class Fn>
void eachGlyph(std::string_view text, const Laid& laid, const std::vector<Line>& lines,
               Text::Alignment alignment, float lineSpacing, Vec2 min, Vec2 max, Fn&& fn) {
    Font& font = *laid.font;
    const float unit = laid.unit;
    const int px = laid.px;
    const float lineHeight = font.lineHeight(static_cast<float>(px)) * lineSpacing * unit;
    const float ascent = font.ascent(static_cast<float>(px)) * unit;
    const float descent = font.descent(static_cast<float>(px)) * unit;
    const float block = lineHeight * static_cast<float>(lines.size() - 1) + ascent - descent;
    const int column = static_cast<int>(alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(alignment) / 3;     // upper, middle, lower
    float top = max.y;
    if (row == 1)
        top = (min.y + max.y) * 0.5f + block * 0.5f;
    else if (row == 2)
        top = min.y + block;
    float baseline = top - ascent;
    for (const Line& line : lines) {
        const float width = line.width * unit;
        float pen = min.x;
        if (column == 1)
            pen = (min.x + max.x) * 0.5f - width * 0.5f;
        else if (column == 2)
            pen = max.x - width;
        int prev = -1;
        for (size_t i = line.begin; i < line.end;) {
            const Font::Glyph& g = font.glyph(nextCodepoint(text, i), px);
            if (prev >= 0) pen += font.kerning(prev, g.index, px) * unit;
            prev = g.index;
            if (g.max.x > g.min.x)
                fn(Vec2{pen + g.min.x * unit, baseline + g.min.y * unit},
                   Vec2{pen + g.max.x * unit, baseline + g.max.y * unit}, g);
            pen += g.advance * unit;
        }
        baseline -= lineHeight;
    }
}

// Whether text at `size` fits a box of `boxSize` local units.
bool fits(std::string_view text, const std::string& fontName, float size, float screenScale, bool wrap,
          float lineSpacing, Vec2 boxSize, std::vector<Line>& lines) {
    Laid laid;
    if (!layOut(text, fontName, size, screenScale, wrap, boxSize.x, lines, laid)) return true;
    float widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width * laid.unit);
    const float px = static_cast<float>(laid.px);
    const float block =
        laid.font->lineHeight(px) * lineSpacing * laid.unit * static_cast<float>(lines.size() - 1) +
        (laid.font->ascent(px) - laid.font->descent(px)) * laid.unit;
    // A tenth of an em spare across: glyph bitmaps reach a little past their advances.
    return widest + 0.1f * size <= boxSize.x && block <= boxSize.y + 0.5f;
}

}  // namespace

float Text::fittedSize(const RectLayout& layout) const {
    const float scale = textScale();
    const std::string& shown = shownText();  // the text drawn, in the player's language
    if (scale <= 1.0f || shown.empty()) return fontSize_;
    const Vec2 box = layout.size();
    const float screenScale = layout.toScreen.meanScale();
    const float key[5] = {scale, fontSize_, box.x, box.y, screenScale};
    if (std::equal(key, key + 5, fitKey_) && fitText_ == shown) return fitSize_;
    std::copy(key, key + 5, fitKey_);
    fitText_.assign(shown);
    // The largest size up to fontSize × scale that still fits, to a sixty-fourth of the range.
    thread_local std::vector<Line> lines;
    float lo = fontSize_, hi = fontSize_ * scale;
    if (fits(shown, font_, hi, screenScale, wrap_, lineSpacing_, box, lines)) {
        lo = hi;
    } else {
        for (int i = 0; i < 6; ++i) {
            const float mid = (lo + hi) * 0.5f;
            if (fits(shown, font_, mid, screenScale, wrap_, lineSpacing_, box, lines))
                lo = mid;
            else
                hi = mid;
        }
    }
    fitSize_ = lo;
    return fitSize_;
}

std::optional<Text::Ink> Text::inkBounds(const RectLayout& layout) const {
    const std::string& shown = shownText();
    if (shown.empty() || color_.a <= 0.0f) return std::nullopt;
    std::vector<Line> lines;
    Laid laid;
    if (!layOut(shown, font_, fittedSize(layout), layout.toScreen.meanScale(), wrap_,
                layout.max.x - layout.min.x, lines, laid))
        return std::nullopt;
    std::optional<Ink> ink;
    eachGlyph(shown, laid, lines, alignment_, lineSpacing_, layout.min, layout.max,
              [&](Vec2 lo, Vec2 hi, const Font::Glyph&) {
                  for (Vec2 c : {lo, hi, Vec2{lo.x, hi.y}, Vec2{hi.x, lo.y}}) {
                      const Vec2 p = layout.toScreen.apply(c);
                      if (!ink) ink = Ink{p, p};
                      ink->min = {std::min(ink->min.x, p.x), std::min(ink->min.y, p.y)};
                      ink->max = {std::max(ink->max.x, p.x), std::max(ink->max.y, p.y)};
                  }
              });
    return ink;
}

void Text::draw(MeshBuilder& mesh, std::string_view text, const std::string& fontName, float size,
                Alignment alignment, bool wrap, float lineSpacing, Vec2 min, Vec2 max,
                const Affine2& toScreen, Color color) {
    if (text.empty() || color.a <= 0.0f || size <= 0.0f) return;
    std::vector<Line>& lines = mesh.scratch().lines;
    Laid laid;
    if (!layOut(text, fontName, size, toScreen.meanScale(), wrap, max.x - min.x, lines, laid)) return;
    const std::shared_ptr<const Texture> atlas = Font::atlasTexture();
    // After layOut, which baked every glyph here: the atlas does not grow in the loop.
    const float vScale = Font::atlasVScale();
    // Only glyph quads are added below: nothing else touches the lines until the loop ends.
    eachGlyph(text, laid, lines, alignment, lineSpacing, min, max,
              [&](Vec2 lo, Vec2 hi, const Font::Glyph& g) {
                  const Vec2 corners[4] = {toScreen.apply(lo), toScreen.apply({lo.x, hi.y}),
                                           toScreen.apply(hi), toScreen.apply({hi.x, lo.y})};
                  const Vec2 uvMin{g.uvMin.x, g.uvMin.y * vScale}, uvMax{g.uvMax.x, g.uvMax.y * vScale};
                  const Vec2 uvs[4] = {uvMin, {uvMin.x, uvMax.y}, uvMax, {uvMax.x, uvMin.y}};
                  mesh.quad(corners, uvs, color, atlas);
              });
}

}  // namespace engine::ui
