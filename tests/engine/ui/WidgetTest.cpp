#include <cmath>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/TempFolder.h"

using engine::GameObject;
using engine::Value;
using engine::Vec2;
using engine::ui::Image;
using engine::ui::Polygon;
using engine::ui::Slider;
using engine::ui::Text;
using uitest::Probe;

namespace {

float area(const std::vector<Polygon>& pieces) {
    float a = 0;
    for (const Polygon& p : pieces)
        for (size_t i = 0; i < p.size(); ++i) {
            const Vec2 u = p[i], v = p[(i + 1) % p.size()];
            a += 0.5f * (u.x * v.y - v.x * u.y);
        }
    return a;
}

struct Bounds {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
};
Bounds boundsOf(const engine::ui::DrawList& list, std::uint32_t texture) {
    Bounds b;
    for (const auto& cmd : list.commands) {
        if (cmd.textureId != texture) continue;
        for (std::uint32_t i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount; ++i) {
            const auto& v = list.vertices[list.indices[i]];
            b.minX = std::min(b.minX, v.x);
            b.maxX = std::max(b.maxX, v.x);
            b.minY = std::min(b.minY, v.y);
            b.maxY = std::max(b.maxY, v.y);
        }
    }
    return b;
}
size_t quadsWith(const engine::ui::DrawList& list, std::uint32_t texture) {
    size_t n = 0;
    for (const auto& cmd : list.commands)
        if (cmd.textureId == texture) n += cmd.indexCount / 6;
    return n;
}

}  // namespace

class UiWidgets : public uitest::UiFixture {};

TEST_F(UiWidgets, FillAmountIsKeptWithinZeroAndOne) {
    GameObject* bar = imageWidget("parkingbar", {0, 0}, {100, 10});
    auto* image = bar->getComponent<Image>();
    const std::pair<float, float> cases[] = {{-0.5f, 0.0f}, {0.25f, 0.25f}, {1.05f, 1.0f}, {7.0f, 1.0f}};
    for (auto [set, stored] : cases) {
        image->setFillAmount(set);
        EXPECT_EQ(image->fillAmount(), stored) << set;
    }
    // Twenty raises of 0.05 from empty end exactly at 1, where "below 1" stops them.
    image->setFillAmount(0.0f);
    int steps = 0;
    while (image->fillAmount() < 1.0f && steps < 100) {
        image->setFillAmount(image->fillAmount() + 0.05f);
        ++steps;
    }
    EXPECT_EQ(steps, 20);
    // The loading bar's 0.01 steps: 101 sums store exactly 1.
    image->setFillAmount(0.0f);
    for (int i = 0; i < 100; ++i) image->setFillAmount(image->fillAmount() + 0.01f);
    EXPECT_LT(image->fillAmount(), 1.0f);
    image->setFillAmount(image->fillAmount() + 0.01f);
    EXPECT_EQ(image->fillAmount(), 1.0f);
    // A scene file's out-of-range value is clamped when the image wakes.
    GameObject* other = GameObject::create("other", canvasObject);
    {
        engine::World::Batch batch;
        auto& img = other->addComponent<Image>();
        ASSERT_TRUE(img.type().findField("fillAmount")->set(img, Value{2.5f}));
    }
    EXPECT_EQ(other->getComponent<Image>()->fillAmount(), 1.0f);
}

TEST_F(UiWidgets, FillShowsThatShareOfTheShape) {
    Image& image = imageWidget("gauge", {0, 0}, {200, 100})->getComponent<Image>()[0];
    struct Case {
        Image::Shape shape;
        Image::FillMethod method;
        int origin;
        float fill;
        float expectedArea;
    };
    const float circle = engine::kPi * 100.0f * 50.0f;
    const Case cases[] = {
        {Image::Shape::Rectangle, Image::FillMethod::Horizontal, 0, 0.3f, 6000.0f},
        {Image::Shape::Rectangle, Image::FillMethod::Horizontal, 1, 0.3f, 6000.0f},
        {Image::Shape::Rectangle, Image::FillMethod::Vertical, 1, 0.5f, 10000.0f},
        {Image::Shape::Rectangle, Image::FillMethod::None, 0, 0.3f, 20000.0f},
        {Image::Shape::Rectangle, Image::FillMethod::Horizontal, 0, 0.0f, 0.0f},
        {Image::Shape::Circle, Image::FillMethod::Radial, 2, 0.25f, circle * 0.25f},
        {Image::Shape::Circle, Image::FillMethod::Radial, 0, 0.7f, circle * 0.7f},
        {Image::Shape::Circle, Image::FillMethod::Radial, 0, 1.0f, circle},
    };
    for (const Case& c : cases) {
        image.setShape(c.shape);
        image.setFillMethod(c.method);
        image.setFillOrigin(c.origin);
        image.setFillAmount(c.fill);
        // Polygonal circles fall short of the true area by well under one percent.
        EXPECT_NEAR(area(image.visiblePieces({0, 0}, {200, 100})), c.expectedArea,
                    c.expectedArea * 0.01f + 1e-3f)
            << static_cast<int>(c.method) << " fill " << c.fill;
    }
    // Horizontal from the right keeps the right-hand part.
    image.setShape(Image::Shape::Rectangle);
    image.setFillMethod(Image::FillMethod::Horizontal);
    image.setFillOrigin(1);
    image.setFillAmount(0.25f);
    const auto pieces = image.visiblePieces({0, 0}, {200, 100});
    ASSERT_EQ(pieces.size(), 1u);
    for (Vec2 p : pieces[0]) EXPECT_GE(p.x, 150.0f - 1e-3f);
}

TEST_F(UiWidgets, SliderClampsAndReportsChanges) {
    GameObject* controller = GameObject::create("settings");
    auto& probe = controller->addComponent<Probe>();
    GameObject* s = widget("tiltslider", {100, 100}, {400, 20});
    auto& slider = s->addComponent<Slider>();
    slider.setRange(0.5f, 2.0f);
    slider.setOnValueChanged({controller, "Probe.Amount", ""});
    std::vector<float> heard;
    auto c = slider.valueChanged.connect([&](float v) { heard.push_back(v); });

    slider.setValue(1.0f);
    slider.setValue(1.0f);  // no change, no call
    slider.setValue(9.0f);
    EXPECT_EQ(slider.value(), 2.0f);
    // A press a quarter of the way along, then a drag to the left end and beyond.
    pointer(engine::PointerEvent::Phase::Down, {200, 110});
    e.runFrames(1);
    pointer(engine::PointerEvent::Phase::Drag, {0, 110});
    pointer(engine::PointerEvent::Phase::Up, {0, 110});
    e.runFrames(1);
    EXPECT_EQ(probe.calls,
              (std::vector<std::string>{"Amount(1.00)", "Amount(2.00)", "Amount(0.88)", "Amount(0.50)"}));
    EXPECT_EQ(heard.size(), 4u);
    EXPECT_EQ(slider.value(), 0.5f);
    // Keys step it by a tenth of the range.
    s->getComponent<Slider>()
        ->type()
        .findField("increaseKeys")
        ->set(slider, Value{Value::List{Value{std::string("Right")}}});
    engine::Input::setKey(engine::Key::Right, true);
    e.runFrames(1);
    EXPECT_NEAR(slider.value(), 0.65f, 1e-5f);
}

TEST_F(UiWidgets, TextIsDrawnWithTheAlignmentAsked) {
    GameObject* t = widget("label", {100, 100}, {400, 100});
    auto& text = t->addComponent<Text>();
    text.setText("Level 10");
    text.setFontSize(32);
    text.setAlignment(Text::Alignment::MiddleRight);
    e.runFrames(1);
    const engine::ui::DrawList& list = engine::ui::currentDrawList();
    const std::uint32_t atlas = engine::ui::Font::atlasTexture()->id;
    ASSERT_NE(list.findTexture(atlas), nullptr);
    EXPECT_EQ(quadsWith(list, atlas), 7u);  // one per visible glyph, none for the space
    Bounds b = boundsOf(list, atlas);
    EXPECT_NEAR(b.maxX, 500.0f, 3.0f);  // right edge of the rectangle
    EXPECT_NEAR((b.minY + b.maxY) * 0.5f, 150.0f, 6.0f);
    EXPECT_GT(b.maxY - b.minY, 20.0f);

    // Wrapping: a long line in a narrow box breaks into several lines, below one another.
    text.setAlignment(Text::Alignment::UpperLeft);
    text.setText("Bus stop reached well done");
    t->getComponent<engine::ui::RectTransform>()->setSizeDelta({200, 100});
    e.runFrames(1);
    b = boundsOf(engine::ui::currentDrawList(), atlas);
    EXPECT_LE(b.maxX, 100.0f + 200.0f + 2.0f);
    EXPECT_GT(b.maxY - b.minY, 70.0f);
    EXPECT_NEAR(b.maxY, 200.0f, 10.0f);

    // The atlas holds real coverage for what was drawn.
    const auto* tex = list.findTexture(atlas);
    size_t lit = 0;
    for (auto px : engine::ui::Font::atlasTexture()->pixels) lit += px > 128;
    EXPECT_GT(lit, 100u);
    EXPECT_EQ(tex->format, engine::ui::PixelFormat::A8);
}

TEST_F(UiWidgets, ImmediateLabelsDrawOnTopForOneFrame) {
    imageWidget("panel", {0, 0}, {1280, 720});
    struct Fps final : engine::Component {
        void onUpdate() override {
            const float h = 720 * 2 / 100;
            engine::ui::Gui::label({0, 0, 1280, h}, "60 fps", {h, {0, 0, 0.5f, 1}});
        }
    };
    auto& fps = canvasObject->addComponent<Fps>();
    e.runFrames(1);
    const engine::ui::DrawList& list = engine::ui::currentDrawList();
    ASSERT_GE(list.commands.size(), 2u);
    EXPECT_EQ(list.commands.back().textureId, engine::ui::Font::atlasTexture()->id);  // after the panel
    const Bounds b = boundsOf(list, engine::ui::Font::atlasTexture()->id);
    EXPECT_GT(b.minY, 720.0f - 20.0f);  // at the top of the screen
    EXPECT_LE(b.maxY, 720.0f);
    fps.setEnabled(false);
    e.runFrames(1);
    EXPECT_EQ(quadsWith(engine::ui::currentDrawList(), engine::ui::Font::atlasTexture()->id), 0u);
}

TEST(GlyphAtlas, FillingUpStartsAgainAndKeepsDrawing) {
    const auto font = engine::ui::Font::get("DejaVuSans");
    ASSERT_NE(font, nullptr);
    const auto& atlas = engine::ui::Font::atlasTexture();
    const std::uint32_t versionBefore = atlas->version;
    // Big glyphs at many sizes cannot all fit in one atlas.
    engine::ui::Font::Glyph last;
    for (int px = 300; px <= 512; px += 4) last = font->glyph('W', px);
    EXPECT_GT(atlas->version, versionBefore);
    // The last glyph points at its own pixels in the atlas as it now is.
    ASSERT_GT(last.max.x, last.min.x);
    EXPECT_GE(last.uvMin.x, 0.0f);
    EXPECT_LE(last.uvMax.x, 1.0f);
    EXPECT_LE(last.uvMax.y, 1.0f);
    const int x = static_cast<int>((last.uvMin.x + last.uvMax.x) * 0.5f * static_cast<float>(atlas->width));
    const int y = static_cast<int>((last.uvMin.y + last.uvMax.y) * 0.5f * engine::ui::Font::atlasVScale() *
                                   static_cast<float>(atlas->height));
    size_t lit = 0;
    for (int dy = -40; dy <= 40; ++dy)
        for (int dx = -40; dx <= 40; ++dx)
            lit +=
                atlas->pixels[static_cast<size_t>(y + dy) * atlas->width + static_cast<size_t>(x + dx)] > 0;
    EXPECT_GT(lit, 100u);
    // A glyph asked for again after the restart is baked again, not read from a stale place.
    const auto again = font->glyph('W', 300);
    EXPECT_GT(again.max.x, again.min.x);
}

// A font file that is empty, too short or not TrueType is told once and the default font draws.
TEST(FontFiles, AnUnreadableFileFallsBackToTheDefaultFont) {
    const test::TempFolder folder;
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"EmptyFace", ""}, {"ShortFace", "\x00\x01"}, {"JunkFace", std::string(4096, 'x')}};
    for (const auto& c : cases)
        std::ofstream(folder / (std::string(c.name) + ".ttf"), std::ios::binary) << c.bytes;
    engine::ui::Font::addSearchFolder(folder.path());
    const auto fallback = engine::ui::Font::get("DejaVuSans");
    ASSERT_NE(fallback, nullptr);
    for (const auto& c : cases) {
        engine::Log::beginCapture();
        EXPECT_EQ(engine::ui::Font::get(c.name), fallback) << c.name;
        EXPECT_EQ(engine::Log::countLine(std::string("Font '") + c.name + "' not found; using DejaVuSans"), 1)
            << c.name;
        engine::Log::endCapture();
    }
    // A readable font from the same folders still works after them.
    EXPECT_GT(fallback->glyph('A', 20).advance, 0.0f);
}

TEST(GlyphAtlas, GrowsOnlyAsHighAsItsShelvesAndKeepsWhatItHolds) {
    engine::ui::GlyphAtlas atlas;
    const auto& t = *atlas.texture();
    ASSERT_EQ(atlas.height(), engine::ui::GlyphAtlas::kFirstHeight);
    ASSERT_EQ(t.pixels.size(), static_cast<size_t>(t.width) * static_cast<size_t>(t.height));
    const std::uint8_t mark[4] = {9, 8, 7, 6};  // 2×2, top-down
    const auto first = atlas.allocate(2, 2);
    ASSERT_TRUE(first);
    atlas.write(first->first, first->second, 2, 2, mark);
    // Shelves of 100 rows (99 and the padding) above the first bitmap's 3: the second ends at
    // row 203, past 128, so the atlas grows to 256.
    const std::uint32_t version = t.version;
    ASSERT_TRUE(atlas.allocate(engine::ui::GlyphAtlas::kSize - 1, 99));
    const auto high = atlas.allocate(10, 99);
    ASSERT_TRUE(high);
    EXPECT_EQ(high->second, 103);
    EXPECT_EQ(atlas.height(), 256);
    EXPECT_EQ(t.height, 256);
    EXPECT_EQ(t.pixels.size(), static_cast<size_t>(t.width) * 256u);
    EXPECT_GT(t.version, version);  // uploaded again at the new size
    EXPECT_FLOAT_EQ(atlas.vScale(), 4.0f);
    // The first bitmap is where it was (row 0 is its lower row).
    const auto at = [&](int x, int y) {
        return t.pixels[static_cast<size_t>(y) * t.width + static_cast<size_t>(x)];
    };
    EXPECT_EQ(at(first->first, first->second), 7);
    EXPECT_EQ(at(first->first + 1, first->second + 1), 8);
    // Never higher than kSize: a shelf past it is refused (the caller then resets).
    EXPECT_FALSE(atlas.allocate(10, engine::ui::GlyphAtlas::kSize));
    while (atlas.allocate(engine::ui::GlyphAtlas::kSize - 1, 99)) {}
    EXPECT_EQ(atlas.height(), engine::ui::GlyphAtlas::kSize);
}

TEST(GlyphCache, MoreGlyphsAndPairsThanItsSlotsKeepTheirMeasures) {
    const auto font = engine::ui::Font::get("DejaVuSans");
    ASSERT_NE(font, nullptr);
    const engine::ui::Font::Glyph a = font->glyph('A', 20);
    const engine::ui::Font::Glyph v = font->glyph('V', 20);
    const float av = font->kerning(a.index, v.index, 20);
    ASSERT_LT(av, 0.0f) << "DejaVu Sans kerns A and V";
    // Thousands of glyphs (letters at many sizes) and pairs: more than either cache holds.
    for (int px = 6; px < 100; ++px)
        for (std::uint32_t c = 'a'; c <= 'z'; ++c) (void)font->glyph(c, px);
    for (int i = 1; i < 3000; ++i) (void)font->kerning(i, i + 1, 20);
    const engine::ui::Font::Glyph a2 = font->glyph('A', 20);
    EXPECT_EQ(a2.advance, a.advance);
    EXPECT_EQ(a2.min.x, a.min.x);
    EXPECT_EQ(a2.max.y, a.max.y);
    EXPECT_GT(a2.uvMax.x, a2.uvMin.x);
    EXPECT_EQ(font->kerning(a.index, v.index, 20), av);
    EXPECT_EQ(font->kerning(a.index, v.index, 40), av * 2.0f);
    EXPECT_EQ(font->measure("AV", 20), a.advance + av + v.advance);
}
