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

void Text::populate(MeshBuilder& mesh, const RectLayout& layout, Color tint) const {
    draw(mesh, shownText(), font_, fontSize_, alignment_, wrap_, lineSpacing_, layout.min, layout.max,
         layout.toScreen, multiply(color_, tint));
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

}  // namespace

void Text::draw(MeshBuilder& mesh, std::string_view text, const std::string& fontName, float size,
                Alignment alignment, bool wrap, float lineSpacing, Vec2 min, Vec2 max,
                const Affine2& toScreen, Color color) {
    if (text.empty() || color.a <= 0.0f || size <= 0.0f) return;
    std::shared_ptr<Font> font = Font::get(fontName);
    if (!font) return;
    // Bake at the size the glyphs have on screen so that they stay crisp at any canvas scale.
    const float screenScale = std::max(toScreen.meanScale(), 1e-3f);
    const int px = std::clamp(static_cast<int>(std::lround(size * screenScale)), 1, 512);
    const float unit = size / static_cast<float>(px);  // local units per baked pixel

    std::vector<Line>& lines = mesh.scratch().lines;
    lines.clear();
    const float maxWidth = (max.x - min.x) / unit;
    for (size_t start = 0;;) {
        size_t nl = text.find('\n', start);
        const size_t stop = nl == std::string_view::npos ? text.size() : nl;
        wrapParagraph(*font, text, start, stop, px, maxWidth, wrap, lines);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }

    const float lineHeight = font->lineHeight(static_cast<float>(px)) * lineSpacing * unit;
    const float ascent = font->ascent(static_cast<float>(px)) * unit;
    const float descent = font->descent(static_cast<float>(px)) * unit;
    const float block = lineHeight * static_cast<float>(lines.size() - 1) + ascent - descent;
    const int column = static_cast<int>(alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(alignment) / 3;     // upper, middle, lower
    float top = max.y;
    if (row == 1)
        top = (min.y + max.y) * 0.5f + block * 0.5f;
    else if (row == 2)
        top = min.y + block;
    float baseline = top - ascent;

    const std::shared_ptr<const Texture> atlas = Font::atlasTexture();
    // Only glyph quads are added below: nothing else touches the lines until the loop ends.
    for (const Line& line : lines) {
        const float width = line.width * unit;
        float pen = min.x;
        if (column == 1)
            pen = (min.x + max.x) * 0.5f - width * 0.5f;
        else if (column == 2)
            pen = max.x - width;
        int prev = -1;
        for (size_t i = line.begin; i < line.end;) {
            const Font::Glyph& g = font->glyph(nextCodepoint(text, i), px);
            if (prev >= 0) pen += font->kerning(prev, g.index, px) * unit;
            prev = g.index;
            if (g.max.x > g.min.x) {
                const Vec2 lo{pen + g.min.x * unit, baseline + g.min.y * unit};
                const Vec2 hi{pen + g.max.x * unit, baseline + g.max.y * unit};
                const Vec2 corners[4] = {toScreen.apply(lo), toScreen.apply({lo.x, hi.y}), toScreen.apply(hi),
                                         toScreen.apply({hi.x, lo.y})};
                const Vec2 uvs[4] = {g.uvMin, {g.uvMin.x, g.uvMax.y}, g.uvMax, {g.uvMax.x, g.uvMin.y}};
                mesh.quad(corners, uvs, color, atlas);
            }
            pen += g.advance * unit;
        }
        baseline -= lineHeight;
    }
}

}  // namespace engine::ui
