/*
 * Checks the data behind drawing without opening a window: generated triangle meshes, the
 * component that picks and caches them, camera projection, quality presets and prebuilt models.
 * Shape tests read vertices and indices directly and compare winding, size and bounds with
 * hand-computed geometry. Tests that create game objects first put an Engine on the stack, since
 * creation takes no engine argument. Quality settings belong to the whole process, so the test
 * that changes them puts preset 3 and scale 1 back for whatever runs next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/Models.h"
#include "engine/render/Quality.h"

using namespace engine;

namespace {

// Every triangle of a convex shape must face away from its centre, or back-face culling
// would hide the outside and show the inside.
TEST(Meshes, ConvexShapesWindOutwardAndFitTheirSize) {
    struct Case {
        std::string name;
        MeshData mesh;
        Vec3 extent;      // expected full size
        float tolerance;  // round shapes are polygons a little inside their circle
    };
    // The short capsule asks for height 1 with diameter 2. Its two round ends alone need 2, so the
    // expected height is 2 and not the 1 asked for.
    const Case cases[] = {
        {"box", meshes::box({2, 4, 6}), {2, 4, 6}, 1e-4f},
        {"cylinder", meshes::cylinder(2, 3, 12), {2, 3, 2}, 0.05f},
        {"sphere", meshes::sphere(3, 10), {3, 3, 3}, 0.3f},
        {"capsule", meshes::capsule(1, 3, 12), {1, 3, 1}, 0.05f},
        {"short capsule", meshes::capsule(2, 1, 8), {2, 2, 2}, 0.1f},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.mesh.indices.empty()) << c.name;
        ASSERT_EQ(c.mesh.positions.size(), c.mesh.normals.size()) << c.name;
        int inward = 0;
        // The box starts inside out, lo at 1e9 and hi at -1e9, so the first vertex replaces both.
        Vec3 lo{1e9f, 1e9f, 1e9f}, hi = lo * -1.0f;
        for (size_t t = 0; t < c.mesh.indices.size(); t += 3) {
            const Vec3 a = c.mesh.positions[c.mesh.indices[t]], b = c.mesh.positions[c.mesh.indices[t + 1]],
                       d = c.mesh.positions[c.mesh.indices[t + 2]];
            const Vec3 face = cross(b - a, d - a);
            if (face.length() < 1e-7f) continue;  // the poles' degenerate triangles
            // The centroid serves as the outward direction only because these shapes are centred
            // on the origin; a mesh built off-centre would need its centre subtracted first. A
            // zero dot product, a face seen edge-on from the centre, counts as inward too.
            if (dot(face, (a + b + d) / 3.0f) <= 0.0f) ++inward;
        }
        for (const Vec3& p : c.mesh.positions) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        EXPECT_EQ(inward, 0) << c.name;
        EXPECT_NEAR(hi.x - lo.x, c.extent.x, c.tolerance) << c.name;
        EXPECT_NEAR(hi.y - lo.y, c.extent.y, c.tolerance) << c.name;
        EXPECT_NEAR(hi.z - lo.z, c.extent.z, c.tolerance) << c.name;
        // Size alone is not enough: a bounding sphere that leaves out even one vertex could get a
        // visible mesh rejected at the edge of the view.
        for (const Vec3& p : c.mesh.positions)
            ASSERT_LE(distance(p, c.mesh.boundsCenter), c.mesh.boundsRadius + 1e-4f)
                << c.name << ": culling would drop it";
    }
}

TEST(Meshes, RoadStripsFaceUpKeepTheirWidthAndSkipRepeatedPoints) {
    EXPECT_TRUE(meshes::roadStrip({}, 8).indices.empty());
    EXPECT_TRUE(meshes::roadStrip({{1, 0, 1}, {1, 0, 1}}, 8).indices.empty())
        << "one distinct point is no road";

    // A right-angle bend: 10 m north, then 10 m east, 8 m wide.
    const MeshData bend = meshes::roadStrip({{0, 0, 0}, {0, 0, 10}, {0, 0, 10}, {10, 0, 10}}, 8);
    // Three distinct points give a left and right vertex each, 6 in all, and two segments of two
    // triangles each. A kept duplicate would add a pair of vertices and a segment of no length,
    // which has no direction to offset from.
    ASSERT_EQ(bend.positions.size(), 6u) << "the repeated point is dropped";
    EXPECT_EQ(bend.triangleCount(), 4u);
    for (size_t t = 0; t < bend.indices.size(); t += 3) {
        const Vec3 a = bend.positions[bend.indices[t]], b = bend.positions[bend.indices[t + 1]],
                   c = bend.positions[bend.indices[t + 2]];
        EXPECT_GT(cross(b - a, c - a).y, 0.0f) << "triangle " << t / 3 << " faces up";
    }
    // Vertices come in pairs per point, the right-hand one first: heading north from the origin, 0
    // and 1 are the two edges, 8 m apart.
    EXPECT_NEAR(distance(bend.positions[0], bend.positions[1]), 8.0f, 1e-4f);
    // The mitred corners lie on both edges' offset lines: (4, 6) inside the bend, (-4, 14) outside.
    EXPECT_NEAR(distance(bend.positions[2], {4, 0, 6}), 0.0f, 1e-4f);
    // The bend is at (0, 10) and half the width is 4, so each mitred corner moves 4 m on both
    // axes. That is about 5.66 m from the bend, longer than the half width, which keeps both arms
    // at full width.
    EXPECT_NEAR(distance(bend.positions[3], {-4, 0, 14}), 0.0f, 1e-4f);

    // 20 m of 3 m dashes with 3 m gaps: 0-3, 6-9, 12-15, 18-20, continuing across the joint.
    EXPECT_EQ(meshes::dashedLine({{0, 0, 0}, {0, 0, 20}}, 0.2f, 3, 3).triangleCount(), 8u);
    // Four dashes of two triangles make 8. The joint at 10 m falls in the gap from 9 to 12, so it
    // splits no dash and the count stays the same.
    EXPECT_EQ(meshes::dashedLine({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}}, 0.2f, 3, 3).triangleCount(), 8u);
}

TEST(MeshRenderer, SizedShapesShareMeshesAndRebuildWhenFieldsChange) {
    Engine engine;
    auto& a = GameObject::create("a")->addComponent<MeshRenderer>();
    auto& b = GameObject::create("b")->addComponent<MeshRenderer>();
    // Both renderers still have the default kind here, and only the size of a differs. The size
    // must therefore go into the scale and leave the mesh shared.
    a.setSize({2, 3, 4});
    EXPECT_EQ(a.meshData(), b.meshData()) << "unit boxes are shared and scaled";
    EXPECT_EQ(a.meshScale(), (Vec3{2, 3, 4}));

    // Stretching a capsule would squash its round ends, so its size is built into the mesh and the
    // scale stays at 1. The pointer comparisons below tell a cached mesh from a rebuilt one.
    a.setKind(MeshRenderer::Kind::Capsule);
    a.setSize({1, 3, 1});
    const auto first = a.meshData();
    EXPECT_EQ(a.meshData(), first) << "built once";
    a.setSize({1, 4, 1});
    EXPECT_NE(a.meshData(), first) << "a new height is a new capsule";
    EXPECT_EQ(a.meshScale(), (Vec3{1, 1, 1}));

    a.setCustomMesh(nullptr);
    // Clearing the custom mesh yields an empty mesh, not a null pointer, so callers can read the
    // indices without a check.
    EXPECT_TRUE(a.meshData()->indices.empty()) << "no mesh draws nothing";

    const FieldInfo* mesh = a.type().findField("mesh");
    ASSERT_NE(mesh, nullptr);
    // Enum names are indexed by the enum's value, so reordering Kind without its names fails here.
    // Fields are found by text, which the compiler cannot check when one is renamed.
    EXPECT_EQ(mesh->shape.enumNames[static_cast<size_t>(MeshRenderer::Kind::Road)], "road");
    for (const char* f : {"size", "color", "emission", "castShadows", "layer", "points", "width"})
        EXPECT_NE(a.type().findField(f), nullptr) << f;
}

TEST(Camera, ProjectsOntoItsViewportAndBack) {
    Engine engine;
    GameObject* o = GameObject::create("cam");
    o->transform().setPosition({0, 2, -10});
    auto& cam = o->addComponent<Camera>();
    cam.viewportPosition = {0.5f, 0};
    cam.viewportSize = {0.5f, 1};
    const Vec2 screen{1280, 720};
    // The viewport is given in fractions of the screen: the right half of 1280 starts at 640 and
    // is 640 wide, which puts its centre at (960, 360).
    const Camera::PixelRect r = cam.pixelRect(screen);
    EXPECT_EQ(r.x, 640);
    EXPECT_EQ(r.width, 640);
    EXPECT_EQ(r.height, 720);

    const Vec3 ahead = cam.worldToScreenPoint({0, 2, 10}, screen);
    EXPECT_NEAR(ahead.x, 960, 0.01f);
    EXPECT_NEAR(ahead.y, 360, 0.01f);
    // z is the distance ahead of the camera in world units: from -10 to 10 is 20.
    EXPECT_NEAR(ahead.z, 20, 1e-3f);
    EXPECT_GT(cam.worldToScreenPoint({3, 2, 10}, screen).x, 960) << "+X is to the right";
    EXPECT_GT(cam.worldToScreenPoint({0, 4, 10}, screen).y, 360) << "+Y is up";

    // The round trip holds for any distance along the ray; 30 is just a point well in front of the
    // camera.
    const Camera::Ray ray = cam.screenPointToRay({700, 100}, screen);
    const Vec3 back = cam.worldToScreenPoint(ray.origin + ray.direction * 30.0f, screen);
    EXPECT_NEAR(back.x, 700, 0.05f);
    EXPECT_NEAR(back.y, 100, 0.05f);

    // The position is still 0.5, so a size of 2 would run to 2.5 screens; only the 640 pixels up
    // to the right edge remain.
    cam.viewportSize = {2, 2};
    EXPECT_EQ(cam.pixelRect(screen).width, 640) << "a viewport is clipped to the screen";
    // Bits 0 and 2 are set. Layer 40 lies past the bits of a 32-bit mask, where a plain shift
    // would be undefined, so it has to be answered with a range check.
    cam.cullingMask = 0b101;
    EXPECT_TRUE(cam.drawsLayer(2));
    EXPECT_FALSE(cam.drawsLayer(1));
    EXPECT_FALSE(cam.drawsLayer(40));
}

TEST(Quality, PresetsSelectProcessWideAndClamp) {
    // An assertion that stops the test, because presets 3 and 4 are indexed next.
    ASSERT_GE(Quality::presets().size(), 6u);
    EXPECT_FALSE(Quality::presets()[3].shadows);
    EXPECT_TRUE(Quality::presets()[4].shadows);
    // Capture also covers the valid set(4), so the count of 2 shows that only -2 and 99 are
    // reported.
    Log::beginCapture();
    Quality::set(4);
    EXPECT_TRUE(Quality::current().shadows);
    Quality::set(-2);
    EXPECT_EQ(Quality::level(), 0);
    Quality::set(99);
    EXPECT_EQ(Quality::level(), static_cast<int>(Quality::presets().size()) - 1);
    EXPECT_EQ(Log::captured().size(), 2u) << "one line per level that does not exist";
    Log::endCapture();
    Quality::set(3);

    // Scales are held between 0.25 and 1. NaN fails every comparison, so an ordinary clamp would
    // let it through; it has to end up as 1. Only the first entry names std::pair, as the list's
    // element type is deduced from it.
    for (auto [asked, got] : {std::pair{0.5f, 0.5f}, {0.1f, 0.25f}, {3.0f, 1.0f}, {std::nanf(""), 1.0f}}) {
        Quality::setRenderScale(asked);
        EXPECT_FLOAT_EQ(Quality::renderScale(), got) << asked;
    }
    Quality::setRenderScale(1.0f);
}

TEST(Models, PartsAreNamedAndSwitchableLampsStartOff) {
    Engine engine;
    GameObject* pole = models::signalPole();
    for (const char* name : {"red", "yellow", "green"}) {
        // The lamps are inactive, yet both the child lookup and the component lookup must still
        // reach them, or nothing could switch them on.
        GameObject* lamp = pole->findChild(name);
        ASSERT_NE(lamp, nullptr) << name;
        EXPECT_FALSE(lamp->activeSelf()) << name;
        // Red and green are summed so that one threshold fits all three lamps: each glows in red,
        // green or both.
        EXPECT_GT(lamp->getComponent<MeshRenderer>()->material().emission.r +
                      lamp->getComponent<MeshRenderer>()->material().emission.g,
                  0.9f)
            << name;
    }
    EXPECT_EQ(models::building()->getComponentsInChildren<MeshRenderer>().size(), 2u)
        << "walls and all windows: two draws";
}

}  // namespace
