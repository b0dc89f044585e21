#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/ContactShadow.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Quality.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 90;
constexpr Color kLamp{1.0f, 0.85f, 0.3f, 1.0f};

// Near enough for a software rasteriser's rounding and filtering, far from any other colour here.
void expectNear(Color actual, Color expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
}

float brightness(Color c) { return c.r + c.g + c.b; }

// A small real scene in a hidden window: green ground, sky, a sun slanting in from -X, an
// emissive lamp in front of the camera and a box whose shadow falls onto the ground at +X.
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Quality::set(3);
        Quality::setRenderScale(1.0f);
        auto window = Window::create(
            {.width = kWidth, .height = kHeight, .resizable = false, .hidden = true, .vsync = false});
        if (!window)
            GTEST_SKIP() << "no OpenGL 3.3 context on this machine (SDL_VIDEODRIVER=offscreen needs Mesa)";
        window_ = &engine_.addSubsystem(std::move(window));
        auto renderer = Renderer::create(*window_);
        ASSERT_NE(renderer, nullptr) << "the renderer's shaders must build on any GL 3.3 context";
        renderer_ = &engine_.addSubsystem(std::move(renderer));

        GameObject* cam = GameObject::create("camera");
        cam->transform().setPosition({0, 3, -10});
        cam->transform().lookAt(Vec3{0, 1, 0});
        camera_ = &cam->addComponent<Camera>();

        GameObject* sun = GameObject::create("sun");
        sun->transform().setForward(Vec3{1, -1, 0});
        light_ = &sun->addComponent<Light>();

        GameObject* ground = GameObject::create("ground");
        auto& g = ground->addComponent<MeshRenderer>();
        g.setKind(MeshRenderer::Kind::Plane);
        g.setSize({200, 1, 200});
        g.setColor({0.3f, 0.6f, 0.3f, 1});

        GameObject* lamp = GameObject::create("lamp");
        lamp->transform().setPosition({-2, 1.5f, 0});
        auto& l = lamp->addComponent<MeshRenderer>();
        l.setKind(MeshRenderer::Kind::Sphere);
        l.setSize({1, 1, 1});
        l.setMaterial({Color::black(), kLamp});

        GameObject* block = GameObject::create("block");
        block->transform().setPosition({2, 1, 2});
        auto& b = block->addComponent<MeshRenderer>();
        b.setSize({1, 2, 1});
        b.setColor({0.8f, 0.8f, 0.8f, 1});
    }
    void TearDown() override {
        ui::DrawList empty;
        ui::publishDrawList(empty);
        if (renderer_) {
            // Whatever the test set up is drawn once more; the driver must have accepted all of it.
            (void)renderer_->capture();
            EXPECT_FALSE(renderer_->stats().glError);
        }
    }

    [[nodiscard]] Vec2 pixelOf(Vec3 world) const {
        const Vec3 p = camera_->worldToScreenPoint(world, {kWidth, kHeight});
        return {p.x, p.y};
    }
    [[nodiscard]] static Color at(const Image& img, Vec2 p) {
        return img.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    Engine engine_;
    Window* window_ = nullptr;
    Renderer* renderer_ = nullptr;
    Camera* camera_ = nullptr;
    Light* light_ = nullptr;
};

TEST_F(RenderFixture, DrawsSkyGroundAndLitLamp) {
    engine_.runFrames(1);
    const Image img = renderer_->capture();
    ASSERT_EQ(img.width, kWidth);
    ASSERT_EQ(img.height, kHeight);

    const Color sky = img.pixel(kWidth / 2, kHeight - 2);
    EXPECT_GT(sky.b, sky.r + 0.15f) << "sky is blue";
    EXPECT_GT(sky.b, 0.5f);

    const Color ground = img.pixel(kWidth / 2, 2);
    EXPECT_GT(ground.g, ground.r + 0.2f) << "ground is lit green";
    EXPECT_GT(ground.g, ground.b + 0.2f);

    // Emission ignores the sun: the lamp shows its own colour.
    expectNear(at(img, pixelOf({-2, 1.5f, 0})), kLamp, 0.06f, "lit lamp");
}

TEST_F(RenderFixture, ShadowsOnlyWithAShadowPreset) {
    const Vec2 shaded = pixelOf({3.6f, 0, 2});  // on the ground, in the block's shadow
    const Vec2 open = pixelOf({-0.5f, 0, 4});   // on the ground, in sunlight
    engine_.runFrames(1);
    const Image without = renderer_->capture();
    EXPECT_FALSE(renderer_->stats().shadows);

    Quality::set(4);
    const Image with = renderer_->capture();
    EXPECT_TRUE(renderer_->stats().shadows);
    EXPECT_GT(renderer_->stats().shadowCasters, 0);

    EXPECT_LT(brightness(at(with, shaded)), brightness(at(without, shaded)) - 0.3f)
        << "the block shades the ground";
    expectNear(at(with, open), at(without, open), 0.05f, "sunlit ground is not darkened");

    light_->shadows = false;
    const Image sunWithout = renderer_->capture();
    EXPECT_FALSE(renderer_->stats().shadows);
    expectNear(at(sunWithout, shaded), at(without, shaded), 0.03f, "a light without shadows casts none");
}

TEST_F(RenderFixture, ContactShadowDarkensTheGroundUnderItsObjectOnlyWithoutAShadowMap) {
    // A car-sized patch on sunlit ground, turned 90 degrees: it lies across the view.
    GameObject* car = GameObject::create("car");
    car->transform().setPosition({-0.5f, 0.5f, 4});
    car->transform().setEulerAngles({0, 90, 0});
    auto& patch = car->addComponent<ContactShadow>();
    patch.size = {3.0f, 6.0f};
    patch.offset = {0, -0.49f, 0};
    const Vec2 centre = pixelOf({-0.5f, 0, 4});
    const Vec2 alongEnd = pixelOf({-2.5f, 0, 4});   // 2 m along its length (half-length 3 m)
    const Vec2 beside = pixelOf({-0.5f, 0, 6.0f});  // 2 m across (half-width 1.5 m): outside
    patch.setEnabled(false);
    engine_.runFrames(1);
    const Image bare = renderer_->capture();
    patch.setEnabled(true);
    const Image shaded = renderer_->capture();
    EXPECT_EQ(renderer_->stats().contactShadows, 1);
    EXPECT_LT(brightness(at(shaded, centre)), brightness(at(bare, centre)) - 0.25f) << "dark in the middle";
    EXPECT_LT(brightness(at(shaded, alongEnd)), brightness(at(bare, alongEnd)) - 0.05f)
        << "turned with the car";
    expectNear(at(shaded, beside), at(bare, beside), 0.02f, "nothing beyond its edge");

    Quality::set(4);
    const Image mapped = renderer_->capture();
    ASSERT_TRUE(renderer_->stats().shadows);
    EXPECT_EQ(renderer_->stats().contactShadows, 0) << "the shadow map takes over";
    car->transform().setPosition({-0.5f, 0.5f, 4 + kContactShadowRange + 20.0f});
    Quality::set(3);
    (void)renderer_->capture();
    EXPECT_EQ(renderer_->stats().contactShadows, 0) << "too far from the camera to be drawn";
}

TEST_F(RenderFixture, SkyDeepensOverheadAndGlowsTowardTheSun) {
    camera_->transform().setPosition({0, 2, 0});
    camera_->transform().lookAt(Vec3{0, 12, 10});     // 45 degrees up: the sky fills the view
    light_->transform().setForward(Vec3{0, -1, -1});  // the sun high in front of the camera
    engine_.runFrames(1);
    const Image facing = renderer_->capture();
    const Color low = facing.pixel(kWidth / 2, 3), high = facing.pixel(kWidth / 2, kHeight - 3);
    EXPECT_LT(brightness(high), brightness(low)) << "deeper blue overhead";
    light_->transform().setForward(Vec3{0, -1, 1});  // now behind the camera
    const Image away = renderer_->capture();
    const Color centreFacing = facing.pixel(kWidth / 2, kHeight / 2),
                centreAway = away.pixel(kWidth / 2, kHeight / 2);
    EXPECT_GT(brightness(centreFacing), brightness(centreAway) + 0.1f) << "the sky glows round the sun";
}

TEST_F(RenderFixture, CamerasDrawInDepthOrderIntoTheirViewports) {
    GameObject* overlay = GameObject::create("minimap");
    auto& mini = overlay->addComponent<Camera>();
    mini.depth = 1;
    mini.viewportPosition = {0.75f, 0.75f};
    mini.viewportSize = {0.25f, 0.25f};
    mini.clearFlags = Camera::Clear::Color;
    mini.backgroundColor = {1, 0, 0, 1};
    mini.cullingMask = 0;
    // Lower depth than the main view: it draws first and the main view covers it.
    GameObject* hidden = GameObject::create("under");
    auto& under = hidden->addComponent<Camera>();
    under.depth = -1;
    under.clearFlags = Camera::Clear::Color;
    under.backgroundColor = {1, 0, 1, 1};

    engine_.runFrames(1);
    const Image img = renderer_->capture();
    EXPECT_EQ(renderer_->stats().cameras, 3);
    expectNear(img.pixel(kWidth - 3, kHeight - 3), {1, 0, 0, 1}, 0.02f, "the overlay's corner");
    const Color sky = img.pixel(kWidth / 2, kHeight - 2);
    EXPECT_GT(sky.b, sky.r + 0.15f) << "the main view covers the lower-depth camera";

    overlay->setActive(false);
    const Image after = renderer_->capture();
    EXPECT_GT(after.pixel(kWidth - 3, kHeight - 3).b, 0.4f) << "an inactive camera draws nothing";
}

// A mesh that shows exactly `glow`: black lit colour, so the sun and the ambient add nothing.
MeshRenderer& glowing(const char* name, MeshRenderer::Kind kind, Vec3 at, Vec3 size, Color glow,
                      float opacity = 1.0f) {
    GameObject* o = GameObject::create(name);
    o->transform().setPosition(at);
    auto& m = o->addComponent<MeshRenderer>();
    m.setKind(kind);
    m.setSize(size);
    m.setMaterial({{0, 0, 0, opacity}, glow});
    return m;
}

TEST_F(RenderFixture, MeshesOfOneShapeDrawTogetherEachInItsOwnColourAndPlace) {
    const Color colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
    std::vector<MeshRenderer*> boxes;
    for (int i = 0; i < 4; ++i)
        boxes.push_back(&glowing("box", MeshRenderer::Kind::Box,
                                 {-3.0f + 2.0f * static_cast<float>(i), 0.5f, -4}, {1, 1, 1}, colours[i]));
    engine_.runFrames(1);
    const Image img = renderer_->capture();
    EXPECT_EQ(renderer_->stats().meshes, 7);
    EXPECT_EQ(renderer_->stats().drawCalls, 3) << "ground, lamp, and every box (the block too) in one call";
    for (int i = 0; i < 4; ++i)
        expectNear(at(img, pixelOf(boxes[static_cast<size_t>(i)]->transform().position())), colours[i], 0.02f,
                   "box");

    // Moving and recolouring need nothing but the new values.
    const Vec3 was = boxes[0]->transform().position();
    boxes[0]->transform().setPosition({-3, 2.5f, -4});
    boxes[1]->setEmission({1, 0, 1, 1});
    const Image moved = renderer_->capture();
    expectNear(at(moved, pixelOf({-3, 2.5f, -4})), colours[0], 0.02f, "the moved box at its new place");
    EXPECT_LT(at(moved, pixelOf(was)).r, 0.5f) << "and no longer at the old one";
    expectNear(at(moved, pixelOf(boxes[1]->transform().position())), {1, 0, 1, 1}, 0.02f,
               "the recoloured box");

    Quality::set(4);
    (void)renderer_->capture();
    EXPECT_TRUE(renderer_->stats().shadows);
    EXPECT_LT(renderer_->stats().shadowDrawCalls, renderer_->stats().shadowCasters)
        << "casters of one shape share a call";
    Quality::set(3);
}

// A software WebGL pays for every instance as a draw, so there each pass is one batch moved to
// world space on the CPU: the same picture, lit, coloured, blended and shadowed alike.
TEST_F(RenderFixture, FlatBatchesDrawTheSamePictureAsInstancedRuns) {
    for (int i = 0; i < 4; ++i) {
        MeshRenderer& box =
            glowing("box", MeshRenderer::Kind::Box, {-3.0f + 2.0f * static_cast<float>(i), 0.5f, -4},
                    {1, 1 + 0.5f * static_cast<float>(i), 1}, {0.2f * static_cast<float>(i), 0.5f, 0.3f, 1});
        box.transform().setRotation(Quat::euler(0, 20.0f * static_cast<float>(i), 0));
    }
    glowing("glass", MeshRenderer::Kind::Sphere, {0, 1.5f, -6}, {1.5f, 1.5f, 1.5f}, {0, 0, 1, 1}, 0.5f);
    for (const int preset : {3, 4}) {  // without and with a shadow map
        Quality::set(preset);
        renderer_->setFlatBatches(false);
        const Image instanced = renderer_->capture();
        const int instancedCalls = renderer_->stats().drawCalls;
        renderer_->setFlatBatches(true);
        const Image flat = renderer_->capture();
        EXPECT_LT(renderer_->stats().drawCalls, instancedCalls) << "preset " << preset;
        // Without a shadow map the near meshes (fogged per vertex) and the ground draw apart.
        EXPECT_EQ(renderer_->stats().drawCalls, preset == 3 ? 3 : 2)
            << "preset " << preset << ": one call per opaque pass and one for the see-through";
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Color a = instanced.pixel(x, y), b = flat.pixel(x, y);
                if (std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 0.03f) ++differing;
            }
        EXPECT_LE(differing, kWidth * kHeight / 500)
            << "preset " << preset << ": pixels apart beyond rounding";
    }
    renderer_->setFlatBatches(false);
    Quality::set(3);
}

TEST_F(RenderFixture, MeshesUnderAPixelOnScreenAreLeftOut) {
    // 90 pixels high at 60 degrees: about 78 pixels per metre at one metre. A 10 cm ball covers
    // 0.13 pixels of radius at 30 m and 0.7 at 5.5 m (left out), 1.3 at 3 m (drawn); a 4 m ball
    // at 30 m is drawn.
    struct Case {
        Vec3 at;
        float size;
        bool drawn;
    } cases[] = {{{0, 1, 20}, 0.1f, false},
                 {{0, 2.6f, -4.5f}, 0.1f, false},
                 {{0, 2.6f, -7}, 0.1f, true},
                 {{0, 2, 20}, 4.0f, true}};
    for (const Case& c : cases) {
        MeshRenderer& ball =
            glowing("ball", MeshRenderer::Kind::Sphere, c.at, {c.size, c.size, c.size}, kLamp);
        engine_.runFrames(1);
        EXPECT_EQ(renderer_->stats().meshes, c.drawn ? 4 : 3)
            << "a ball of " << c.size << " m at z " << c.at.z;
        GameObject::destroy(&ball.gameObject());
        engine_.runFrames(1);
    }
}

TEST_F(RenderFixture, RoundShapesSmallOnScreenDrawTheirFarVersionInTheSamePlace) {
    // About 78 pixels per metre at one metre (see above). A 2 m ball or drum 6 m from the camera
    // covers 13 pixels or more of radius (full version); 50 m away about 2 (far version), and its
    // centre still shows its own colour there. Boxes have one version.
    struct Case {
        MeshRenderer::Kind kind;
        Vec3 size;
    } cases[] = {{MeshRenderer::Kind::Sphere, {2, 2, 2}},
                 {MeshRenderer::Kind::Cylinder, {2, 2, 2}},
                 {MeshRenderer::Kind::Box, {2, 2, 2}}};
    engine_.runFrames(1);
    const long long scene = renderer_->stats().triangles;
    for (const Case& c : cases) {
        long long drawn[2] = {0, 0}, full = 0;
        for (int far = 0; far < 2; ++far) {
            const Vec3 where = far ? Vec3{0, 6, 40} : Vec3{0, 3, -4};
            MeshRenderer& m = glowing("round", c.kind, where, c.size, kLamp);
            full = static_cast<long long>(m.meshData()->triangleCount());
            const Image img = renderer_->capture();
            drawn[far] = renderer_->stats().triangles - scene;
            expectNear(at(img, pixelOf(where)), kLamp, 0.05f, far ? "far version in place" : "full version");
            GameObject::destroy(&m.gameObject());
            engine_.runFrames(1);
        }
        EXPECT_EQ(drawn[0], full) << "near: the full mesh";
        if (c.kind == MeshRenderer::Kind::Box)
            EXPECT_EQ(drawn[1], full) << "a box has no far version";
        else
            EXPECT_LE(drawn[1] * 2, full) << "far: half the triangles or fewer";
    }
}

TEST_F(RenderFixture, SeeThroughMeshesBlendFarToNearWhateverTheirShape) {
    // Three half-transparent meshes on one line of sight before a black wall: a box (red, far),
    // a sphere (green) and a box (blue, near). Drawing the two boxes together would put blue
    // under green.
    const Vec3 eye{0, 3, -10}, wall{0, 1.5f, 6};
    const auto along = [&](float t) { return eye + (wall - eye) * t; };
    glowing("wall", MeshRenderer::Kind::Box, wall, {6, 6, 0.2f}, Color::black());
    glowing("far", MeshRenderer::Kind::Box, along(0.8f), {1.5f, 1.5f, 1.5f}, {1, 0, 0, 1}, 0.5f);
    glowing("middle", MeshRenderer::Kind::Sphere, along(0.6f), {1.5f, 1.5f, 1.5f}, {0, 1, 0, 1}, 0.5f);
    glowing("near", MeshRenderer::Kind::Box, along(0.4f), {1.5f, 1.5f, 1.5f}, {0, 0, 1, 1}, 0.5f);
    engine_.runFrames(1);
    const Image img = renderer_->capture();
    // Each layer keeps half of what lies behind it.
    expectNear(at(img, pixelOf(wall)), {0.125f, 0.25f, 0.5f, 1}, 0.03f,
               "blue over green over red over black");
}

TEST_F(RenderFixture, MeshesFadeIntoTheFogWithDistance) {
    // Preset 3 fogs from 330 m to 600 m (the square of the way through): a 40 m box whose face is
    // 553 m away is 68% fog's blue, one 6 m away all its own red.
    camera_->transform().setPosition({0, 50, 0});
    camera_->transform().lookAt(Vec3{0, 50, 100});
    camera_->backgroundColor = {0, 0, 1, 1};
    glowing("far", MeshRenderer::Kind::Box, {-60, 50, 570}, {40, 40, 40}, {1, 0, 0, 1});
    glowing("near", MeshRenderer::Kind::Box, {2, 50, 7}, {1, 1, 1}, {1, 0, 0, 1});
    engine_.runFrames(1);
    const Image img = renderer_->capture();
    expectNear(at(img, pixelOf({-60, 50, 550})), {0.32f, 0, 0.68f, 1}, 0.04f, "the far box");
    expectNear(at(img, pixelOf({2, 50, 6.5f})), {1, 0, 0, 1}, 0.02f, "the near box");
}

TEST_F(RenderFixture, WindowOutsideTheCamerasIsClearedEveryFrame) {
    engine_.runFrames(1);
    (void)renderer_->capture();  // sky and ground over the whole window
    camera_->viewportSize = {0.5f, 1.0f};
    const Image half = renderer_->capture();
    EXPECT_LT(brightness(half.pixel(kWidth - 3, kHeight - 3)), 0.05f) << "no sky left from the last frame";
    const Color sky = half.pixel(3, kHeight - 2);
    EXPECT_GT(sky.b, sky.r + 0.15f) << "the camera's own half";
}

TEST_F(RenderFixture, RenderScaleDrawsFewerPixelsOfTheSamePicture) {
    engine_.runFrames(1);
    const Image full = renderer_->capture();
    Quality::setRenderScale(0.5f);
    const Image half = renderer_->capture();
    Quality::setRenderScale(1.0f);
    EXPECT_EQ(renderer_->stats().width, kWidth);
    EXPECT_EQ(renderer_->stats().sceneWidth, kWidth / 2);
    ASSERT_EQ(half.width, kWidth);
    expectNear(half.pixel(kWidth / 2, 2), full.pixel(kWidth / 2, 2), 0.05f, "ground");
    expectNear(at(half, pixelOf({-2, 1.5f, 0})), kLamp, 0.08f, "lamp");
}

TEST_F(RenderFixture, EveryPresetDrawsTheScene) {
    engine_.runFrames(1);
    for (int level = 0; level < static_cast<int>(Quality::presets().size()); ++level) {
        Quality::set(level);
        const Image img = renderer_->capture();
        const Color ground = img.pixel(kWidth / 2, 2);
        EXPECT_GT(ground.g, ground.r + 0.2f) << "preset " << level;
        expectNear(at(img, pixelOf({-2, 1.5f, 0})), kLamp, 0.08f,
                   Quality::presets()[static_cast<size_t>(level)].name.c_str());
        EXPECT_EQ(renderer_->stats().shadows, Quality::presets()[static_cast<size_t>(level)].shadows)
            << "preset " << level;
    }
    Quality::set(3);
}

TEST_F(RenderFixture, UiDrawListDrawsOverTheScene) {
    ui::DrawList list;
    list.screenWidth = kWidth;
    list.screenHeight = kHeight;
    auto quad = [&list](float x, float y, float size, ui::Vertex colour, std::uint32_t texture) {
        const auto base = static_cast<std::uint32_t>(list.vertices.size());
        for (auto [dx, dy] : {std::pair{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}}) {
            ui::Vertex v = colour;
            v.x = x + dx * size;
            v.y = y + dy * size;
            v.u = dx;
            v.v = dy;
            list.vertices.push_back(v);
        }
        const auto first = static_cast<std::uint32_t>(list.indices.size());
        list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        list.commands.push_back({texture, first, 6, std::nullopt});
    };
    // A plain colour quad at the lower-left, and a coverage (glyph) texture: left column
    // covered, right column empty, tinted yellow.
    ui::Vertex magenta;
    magenta.r = 255, magenta.g = 0, magenta.b = 255;
    quad(0, 0, 20, magenta, 0);
    auto glyph = std::make_shared<ui::Texture>();
    glyph->id = 7;
    glyph->format = ui::PixelFormat::A8;
    glyph->width = 2;
    glyph->height = 1;
    glyph->pixels = {255, 0};
    list.textures.push_back(glyph);
    ui::Vertex yellow;
    yellow.r = 255, yellow.g = 255, yellow.b = 0;
    quad(40, 0, 40, yellow, 7);
    // Half-transparent cyan with the UI's own white pixel, half over the magenta quad: a plain
    // colour still blends when it is see-through.
    auto white = std::make_shared<ui::Texture>();
    white->id = 8;
    white->width = white->height = 1;
    white->pixels = {255, 255, 255, 255};
    list.textures.push_back(white);
    ui::Vertex cyan;
    cyan.r = 0, cyan.g = 255, cyan.b = 255, cyan.a = 128;
    quad(10, 0, 20, cyan, 8);
    // An invisible hit area over the magenta quad draws nothing, and is not sent at all.
    ui::Vertex clear;
    clear.a = 0;
    quad(0, 0, 9, clear, 8);
    ui::publishDrawList(list);

    engine_.runFrames(1);
    const Image img = renderer_->capture();
    expectNear(img.pixel(5, 5), {1, 0, 1, 1}, 0.02f, "colour quad at the lower-left, under the hit area");
    expectNear(img.pixel(15, 5), {0.5f, 0.5f, 1, 1}, 0.03f, "see-through cyan over magenta");
    expectNear(img.pixel(42, 20), {1, 1, 0, 1}, 0.05f, "covered half of the glyph");
    const Color bare = img.pixel(78, 20);
    EXPECT_LT(bare.r + bare.g - 2 * bare.b, 0.9f) << "uncovered half shows the scene, not the tint";
    EXPECT_EQ(renderer_->stats().uiDrawCalls, 3);
}

TEST_F(RenderFixture, TextGlyphsShowAsStrokesNotBoxes) {
    camera_->clearFlags = Camera::Clear::Color;
    camera_->backgroundColor = Color::black();
    camera_->cullingMask = 0;
    GameObject* canvasObject = GameObject::create("Canvas");
    canvasObject->addComponent<ui::Canvas>().setScaleWithScreen(false);  // one unit, one pixel
    GameObject* label = GameObject::create("label", canvasObject);
    auto& rt = label->addComponent<ui::RectTransform>();
    rt.setAnchors({0, 0}, {0, 0});
    rt.setPivot({0, 0});
    rt.setAnchoredPosition({10, 10});
    rt.setSizeDelta({140, 70});
    auto& text = label->addComponent<ui::Text>();
    text.setText("HW");
    text.setFontSize(60);
    text.setColor({1, 1, 0.2f, 1});
    engine_.runFrames(1);
    ui::UiSystem layout;
    ui::DrawList list;
    layout.build(list);
    ui::publishDrawList(list);

    const Image img = renderer_->capture();
    int lit = 0, total = 0;
    for (int y = 10; y < 80; ++y)
        for (int x = 10; x < 150; ++x, ++total)
            if (img.pixel(x, y).r > 0.6f && img.pixel(x, y).g > 0.6f) ++lit;
    EXPECT_GT(lit, total / 25) << "the glyphs' strokes are drawn";
    EXPECT_LT(lit, total / 2) << "and the space between them is not";
}

TEST_F(RenderFixture, UiListIndexingPastItsVerticesIsRefused) {
    ui::DrawList bad;
    bad.vertices.resize(3);
    bad.indices = {0, 1, 7};
    bad.commands.push_back({0, 0, 3, std::nullopt});
    ui::publishDrawList(bad);
    Log::beginCapture();
    engine_.runFrames(2);
    Log::endCapture();
    EXPECT_EQ(renderer_->stats().uiDrawCalls, 0);
    EXPECT_EQ(Log::countLine("renderer: a UI draw list indexes past its vertices; not drawn"), 1);
}

TEST_F(RenderFixture, ScreenshotWritesAPngOfTheWindow) {
    engine_.runFrames(2);
    const std::string path = (std::filesystem::temp_directory_path() / "citybus_render_test.png").string();
    std::filesystem::remove(path);
    ASSERT_TRUE(saveScreenshot(path));
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(bytes[1], 'P');
    EXPECT_EQ(bytes[2], 'N');
    EXPECT_EQ(bytes[3], 'G');
    // IHDR: big-endian width and height.
    EXPECT_EQ((bytes[16] << 24) | (bytes[17] << 16) | (bytes[18] << 8) | bytes[19], kWidth);
    EXPECT_EQ((bytes[20] << 24) | (bytes[21] << 16) | (bytes[22] << 8) | bytes[23], kHeight);
    EXPECT_FALSE(saveScreenshot("/nonexistent-dir/shot.png"));
    std::filesystem::remove(path);
}

}  // namespace
