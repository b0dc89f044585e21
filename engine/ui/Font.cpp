/*
 * Finds and reads TrueType files and turns a codepoint and pixel size into metrics and a rectangle
 * in a texture atlas, baking each glyph on first use. get() keeps one shared font per name and
 * calls load(), which tries the search folders in order. glyph() and kerning() answer from
 * fixed-size open-addressing tables belonging to the font, while the atlas is shared by all fonts;
 * a change in its generation number tells a font that its cached rectangles are stale. measure()
 * combines the two with nextCodepoint() to get a text's width.
 */
#include "engine/ui/Font.h"

#include <stb_truetype.h>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cmath>
#include <fstream>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/scene_io/ResourceNames.h"
#include "engine/ui/GlyphAtlas.h"

namespace engine::ui {

struct Font::Impl {
    // The file's bytes, mapped where the system can: stb_truetype reads only the tables and the
    // outlines of the glyphs baked, so most of a font's megabyte never becomes resident.
    const unsigned char* bytes = nullptr;
    size_t size = 0;
    void* mapped = nullptr;
    std::vector<unsigned char> data;  // where it cannot
    // Keeps a pointer into `bytes`, so the mapping or `data` must live as long as this does.
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;  // font units

    Impl() = default;
    // A copy would unmap the same region a second time.
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl();
    // The whole file: false when it cannot be opened or is empty.
    bool read(const std::string& path);
};

namespace {

constexpr const char* kDefaultFont = "DejaVuSans";

GlyphAtlas& atlas() {
    static GlyphAtlas a;
    return a;
}

// A function-local static is built on first call, so callers running during static initialisation
// find it ready.
std::vector<std::string>& folders() {
    static std::vector<std::string> f{"/usr/share/fonts/truetype/dejavu"};
    return f;
}

std::unordered_map<std::string, std::shared_ptr<Font>>& loaded() {
    static std::unordered_map<std::string, std::shared_ptr<Font>> m;
    return m;
}

// The name is joined to a folder and ".ttf", so it has to be a bare file name: "a/b" is refused,
// and so is "a..b".
bool safeName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

// The constant exists for its initialiser, which registers the name check before main() does its
// work.
[[maybe_unused]] const bool kChecksFonts = [] {
    ResourceNames::setCheck(ResourceKind::Font, [](std::string_view n) { return Font::exists(n); });
    return true;
}();

}  // namespace

Font::~Font() = default;

Font::Impl::~Impl() {
#ifndef __EMSCRIPTEN__
    if (mapped) munmap(mapped, size);
#endif
}

bool Font::Impl::read(const std::string& path) {
#ifndef __EMSCRIPTEN__
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // mmap refuses a length of zero, and only a regular file has a size to rely on here.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        void* m = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (m != MAP_FAILED) {
            mapped = m;
            size = static_cast<size_t>(st.st_size);
            bytes = static_cast<const unsigned char*>(m);
        }
    }
    // The mapping stays valid after its descriptor is closed.
    close(fd);
    // If the mapping failed, reading goes on with the stream below, which copies the file into
    // `data`.
    if (bytes) return true;
#endif
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    // The stream was opened at its end, so the position is the file's length.
    const std::streamoff length = in.tellg();
    if (length <= 0) return false;
    data.resize(static_cast<size_t>(length));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(data.data()), length)) return false;
    bytes = data.data();
    size = data.size();
    return true;
}

// Only checks that a file opens; load() can still reject its contents.
bool Font::exists(std::string_view name) {
    if (!safeName(name)) return false;
    for (const std::string& folder : folders())
        if (std::ifstream(folder + "/" + std::string(name) + ".ttf", std::ios::binary)) return true;
    return false;
}

void Font::addSearchFolder(std::string folder) {
    auto& f = folders();
    // New folders go in front, so the one added last is searched first. Adding a known folder
    // again leaves its place unchanged.
    if (std::find(f.begin(), f.end(), folder) == f.end()) f.insert(f.begin(), std::move(folder));
}

const std::shared_ptr<Texture>& Font::atlasTexture() { return atlas().texture(); }
float Font::atlasVScale() { return atlas().vScale(); }

std::shared_ptr<Font> Font::load(const std::string& name) {
    if (!safeName(name)) return nullptr;
    for (const std::string& folder : folders()) {
        auto impl = std::make_unique<Impl>();
        if (!impl->read(folder + "/" + name + ".ttf")) continue;
        // A file under 12 bytes is not handed to stb and takes the same error path as an
        // unrecognised one.
        const int offset = impl->size >= 12 ? stbtt_GetFontOffsetForIndex(impl->bytes, 0) : -1;
        if (offset < 0 || !stbtt_InitFont(&impl->info, impl->bytes, offset)) {
            Log::error("Font '" + name + "' in " + folder + " is not a readable TrueType file");
            // An unreadable font ends the search, whereas a missing file moves on to the next
            // folder.
            return nullptr;
        }
        stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
        std::shared_ptr<Font> font(new Font());
        font->impl_ = std::move(impl);
        font->name_ = name;
        // The probing code masks with these same constants, so the tables must keep exactly these
        // sizes.
        font->glyphs_.resize(kGlyphSlots);
        font->kerning_.resize(kKerningSlots);
        return font;
    }
    return nullptr;
}

std::shared_ptr<Font> Font::get(std::string_view name) {
    const std::string key(name.empty() ? kDefaultFont : name);
    auto& m = loaded();
    if (auto it = m.find(key); it != m.end()) return it->second;
    std::shared_ptr<Font> font = load(key);
    if (!font && key != kDefaultFont) {
        Log::error("Font '" + key + "' not found; using " + kDefaultFont);
        // Recurses once at most, since the default name takes the other branch when it fails.
        font = get(kDefaultFont);
    } else if (!font) {
        Log::error(std::string("Font ") + kDefaultFont + " not found: text will not be drawn");
    }
    // A missing name is stored with the fallback font, so a folder added later is not searched for
    // that name.
    m[key] = font;  // remember failures too, so the line is written once
    return font;
}

// `px` is the size of the em square, not the height from ascent to descent.
float Font::scaleFor(float px) const { return stbtt_ScaleForMappingEmToPixels(&impl_->info, px); }
float Font::ascent(float px) const { return static_cast<float>(impl_->ascent) * scaleFor(px); }
float Font::descent(float px) const { return static_cast<float>(impl_->descent) * scaleFor(px); }
float Font::lineHeight(float px) const {
    // stb gives descent as a negative number, so subtracting it adds. Ascent 1900, descent -500
    // and gap 0 make 2400 units; at 2000 units per em and 20 px that is 24 px.
    return static_cast<float>(impl_->ascent - impl_->descent + impl_->lineGap) * scaleFor(px);
}

size_t Font::slotOf(std::uint64_t key, size_t slots) {
    // `slots` must be a power of two for the mask to work. The multiplication carries the low key
    // bits upward, so the bits from 32 up depend on both halves of the key.
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (slots - 1);
}

float Font::kerning(int leftIndex, int rightIndex, int px) const {
    const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(leftIndex)) << 32) |
                              static_cast<std::uint32_t>(rightIndex);
    const float scale = scaleFor(static_cast<float>(px));
    // Kept at most three quarters full, so a probe always ends at the pair or a free slot.
    for (size_t i = slotOf(key, kKerningSlots);; i = (i + 1) & (kKerningSlots - 1)) {
        KerningSlot& slot = kerning_[i];
        // Font units are stored rather than pixels, so one entry serves a pair at every size.
        if (slot.key == key) return static_cast<float>(slot.units) * scale;
        if (slot.key != kEmptyKey) continue;
        const int units = stbtt_GetGlyphKernAdvance(&impl_->info, leftIndex, rightIndex);
        // Past this limit new pairs are still answered, but read from the font on each call.
        if (kerningCount_ < kKerningSlots / 4 * 3) {
            slot = {key, units};
            ++kerningCount_;
        }
        return static_cast<float>(units) * scale;
    }
}

std::optional<Font::Glyph> Font::bake(std::uint32_t codepoint, int px) {
    Glyph g;
    const float scale = scaleFor(static_cast<float>(px));
    g.index = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint));
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, g.index, &advance, &lsb);
    g.advance = static_cast<float>(advance) * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&impl_->info, g.index, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    // A glyph without an outline, such as a space, keeps its index and advance and takes no atlas
    // room. An empty optional, by contrast, means the atlas had no room.
    if (w <= 0 || h <= 0) return g;
    bitmap_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    stbtt_MakeGlyphBitmap(&impl_->info, bitmap_.data(), w, h, w, scale, scale, g.index);
    auto at = atlas().allocate(w, h);
    if (!at) return std::nullopt;
    atlas().write(at->first, at->second, w, h, bitmap_.data());
    // stb's box runs y downward from the baseline; ours runs up.
    g.min = {static_cast<float>(x0), static_cast<float>(-y1)};
    // A box from y0 = -10 to y1 = 2 becomes min.y = -2 and max.y = 10.
    g.max = {static_cast<float>(x1), static_cast<float>(-y0)};
    const float size = GlyphAtlas::kSize;
    g.uvMin = {static_cast<float>(at->first) / size, static_cast<float>(at->second) / size};
    g.uvMax = {static_cast<float>(at->first + w) / size, static_cast<float>(at->second + h) / size};
    return g;
}

void Font::forgetGlyphs() {
    for (GlyphSlot& slot : glyphs_) slot.key = kEmptyKey;
    glyphCount_ = 0;
}

// The reference points into the table, and a later call may clear and refill that slot, so use or
// copy the result before asking for another glyph.
const Font::Glyph& Font::glyph(std::uint32_t codepoint, int px) {
    px = std::clamp(px, 1, 512);
    // The atlas was reset since this font last looked, perhaps by another font, so its stored
    // rectangles no longer hold its glyphs.
    if (atlasGeneration_ != atlas().generation()) {
        forgetGlyphs();
        atlasGeneration_ = atlas().generation();
    }
    const std::uint64_t key = (static_cast<std::uint64_t>(px) << 32) | codepoint;
    size_t at = slotOf(key, kGlyphSlots);
    // On a miss `at` stops at the free slot where the new glyph goes.
    for (; glyphs_[at].key != kEmptyKey; at = (at + 1) & (kGlyphSlots - 1))
        if (glyphs_[at].key == key) return glyphs_[at].glyph;
    std::optional<Glyph> g;
    if (glyphCount_ < kGlyphSlots / 4 * 3) g = bake(codepoint, px);
    if (!g) {
        // The atlas or the table is full: start both again. Glyphs other fonts baked are
        // re-baked on their next use.
        atlas().reset();
        forgetGlyphs();
        // Taken after the reset; with the old number, the next call would drop the glyph baked
        // below.
        atlasGeneration_ = atlas().generation();
        // The table is empty now, so the key's home slot is free and needs no probing.
        at = slotOf(key, kGlyphSlots);
        g = bake(codepoint, px);
    }
    if (!g) {
        // Larger than the whole atlas (not at sizes up to 512): advance the pen, draw nothing.
        g = Glyph{};
        g->index = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint));
        int advance = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&impl_->info, g->index, &advance, &lsb);
        g->advance = static_cast<float>(advance) * scaleFor(static_cast<float>(px));
    }
    glyphs_[at] = {key, *g};
    ++glyphCount_;
    return glyphs_[at].glyph;
}

// Measures the text as a single line: a newline goes through glyph() like any other codepoint.
float Font::measure(std::string_view utf8, int px) {
    float w = 0;
    int prev = -1;
    for (size_t i = 0; i < utf8.size();) {
        const Glyph& g = glyph(nextCodepoint(utf8, i), px);
        if (prev >= 0) w += kerning(prev, g.index, px);
        w += g.advance;
        // Copied as a number because `g` may not outlast the next glyph() call.
        prev = g.index;
    }
    return w;
}

// `i` must be below s.size() on entry. It moves on by at least one byte whatever the input, so
// loops like the one in measure() end.
std::uint32_t nextCodepoint(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    int extra = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    }
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // i + extra is the index of the last byte needed: a three-byte lead at 4 in a 6-byte string
    // needs index 6, so the rest is dropped as one replacement character.
    if (i + static_cast<size_t>(extra) >= s.size()) {  // cut short
        i = s.size();
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + static_cast<size_t>(k));
        if ((b & 0xC0) != 0x80) {
            // Stops on the offending byte so that it is decoded afresh: E2 41 42 gives U+FFFD,
            // then "A" and "B".
            i += static_cast<size_t>(k);
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

}  // namespace engine::ui
