/*
 * Composes simple scenery from boxes, cylinders, spheres and generated meshes: a tree, a building,
 * a signal pole, a street lamp and a road. Each builder makes a named root under the given parent,
 * hangs named parts on it through the small helpers and returns it. Positions are local with +Y
 * up; primitives are centred, so a part standing on the ground sits at half its height.
 * registerTemplates() offers all but the road by name, in their default sizes.
 */
#include "engine/render/Models.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"

namespace engine::models {
namespace {

constexpr Color kMetal{0.35f, 0.36f, 0.38f, 1};

// An opaque colour `s` times as bright as `c`.
Color dim(Color c, float s) { return {c.r * s, c.g * s, c.b * s, 1.0f}; }

GameObject* node(GameObject* parent, std::string name, Vec3 at = {}) {
    GameObject* o = GameObject::create(std::move(name), parent);
    o->transform().setLocalPosition(at);
    return o;
}

MeshRenderer& shape(GameObject* o, MeshRenderer::Kind kind, Vec3 size, Color color,
                    Color emission = Color::black()) {
    auto& r = o->addComponent<MeshRenderer>();
    r.setKind(kind);
    r.setSize(size);
    r.setMaterial({color, emission});
    return r;
}

GameObject* part(GameObject* parent, std::string name, MeshRenderer::Kind kind, Vec3 at, Vec3 size,
                 Color color, Color emission = Color::black()) {
    GameObject* o = node(parent, std::move(name), at);
    shape(o, kind, size, color, emission);
    return o;
}

GameObject* box(GameObject* parent, std::string name, Vec3 at, Vec3 size, Color color,
                Color emission = Color::black()) {
    return part(parent, std::move(name), MeshRenderer::Kind::Box, at, size, color, emission);
}

// A lamp: no light of its own but its emission; lamps never cast shadows.
GameObject* lamp(GameObject* parent, std::string name, Vec3 at, Vec3 size, Color lit) {
    GameObject* o = box(parent, std::move(name), at, size, dim(lit, 0.25f), lit);
    o->getComponent<MeshRenderer>()->setCastShadows(false);
    return o;
}

// A flat band `width` × `height` centred at `c` in the plane spanned by `along` and up, facing `normal`.
void windowBand(MeshData& m, Vec3 c, Vec3 along, Vec3 normal, float width, float height) {
    // The triangles run counter-clockwise, seen from the side `normal` points to, only when along
    // × up equals `normal`, so the two must be passed as a matching pair.
    const Vec3 u = along * (width * 0.5f), v{0, height * 0.5f, 0};
    const auto a = m.addVertex(c - u - v, normal), b = m.addVertex(c + u - v, normal),
               d = m.addVertex(c + u + v, normal), e = m.addVertex(c - u + v, normal);
    m.addTriangle(a, b, d);
    m.addTriangle(a, d, e);
}

}  // namespace

GameObject* tree(GameObject* parent, float height) {
    GameObject* root = node(parent, "Tree");
    const float trunkH = height * 0.45f;
    part(root, "trunk", MeshRenderer::Kind::Cylinder, {0, trunkH * 0.5f, 0},
         {height * 0.06f, trunkH, height * 0.06f}, {0.4f, 0.28f, 0.16f, 1});
    // For height 6 the trunk ends at 2.7 and the crown, 3.96 tall around 4.2, starts at 2.22, so
    // the two overlap and no gap shows.
    const float crown = height * 0.6f;
    part(root, "crown", MeshRenderer::Kind::Sphere, {0, height - crown * 0.5f, 0},
         {crown, crown * 1.1f, crown}, {0.2f, 0.5f, 0.18f, 1});
    return root;
}

GameObject* building(GameObject* parent, const BuildingLook& look) {
    GameObject* root = node(parent, "Building");
    const Vec3 s = look.size;
    box(root, "walls", {0, s.y * 0.5f, 0}, s, look.walls);
    // Every window of the block in one mesh: one draw call however tall the building is.
    auto glass = std::make_shared<MeshData>();
    const float floorH = 3.0f, winH = 1.5f, gap = 0.02f;  // gap: off the wall, so depth never fights
    // Part floors are dropped: 10 m gives 3. The minimum of 1 applies to blocks under 3 m.
    const int floors = std::max(1, static_cast<int>(s.y / floorH));
    for (int f = 0; f < floors; ++f) {
        const float y = static_cast<float>(f) * floorH + floorH * 0.55f;
        // With height 10 the bands centre on 1.65, 4.65 and 7.65. The break is taken just for a
        // block lower than 2.7 m, whose one band would come within 0.3 m of the top; the glass
        // mesh then gets no bands.
        if (y + winH * 0.5f > s.y - 0.3f) break;
        // Only the outer face of a window band shows: a quad each, not a box.
        windowBand(*glass, {0, y, s.z * 0.5f + gap}, {1, 0, 0}, {0, 0, 1}, s.x * 0.86f, winH);
        windowBand(*glass, {0, y, -s.z * 0.5f - gap}, {-1, 0, 0}, {0, 0, -1}, s.x * 0.86f, winH);
        windowBand(*glass, {s.x * 0.5f + gap, y, 0}, {0, 0, -1}, {1, 0, 0}, s.z * 0.86f, winH);
        windowBand(*glass, {-s.x * 0.5f - gap, y, 0}, {0, 0, 1}, {-1, 0, 0}, s.z * 0.86f, winH);
    }
    glass->finish();
    // The vertices are already in the building's space, so this node stays at the root's origin.
    GameObject* windows = node(root, "windows");
    auto& r = windows->addComponent<MeshRenderer>();
    r.setCustomMesh(glass);
    r.setColor(look.windows);
    r.setCastShadows(false);
    return root;
}

GameObject* signalPole(GameObject* parent, float height) {
    GameObject* root = node(parent, "SignalPole");
    part(root, "pole", MeshRenderer::Kind::Cylinder, {0, height * 0.5f, 0}, {0.14f, height, 0.14f}, kMetal);
    box(root, "head", {0, height - 0.55f, 0.12f}, {0.38f, 1.1f, 0.25f}, {0.1f, 0.1f, 0.1f, 1});
    const Color lit[3] = {{1.0f, 0.1f, 0.05f, 1}, {1.0f, 0.7f, 0.05f, 1}, {0.1f, 1.0f, 0.3f, 1}};
    const char* names[3] = {"red", "yellow", "green"};
    for (int i = 0; i < 3; ++i) {
        // For a 4.5 m pole the lamps sit at 4.28, 3.95 and 3.62, within the head, which spans 3.4
        // to 4.5.
        const float y = height - 0.22f - 0.33f * static_cast<float>(i);
        GameObject* lens = part(root, std::string(names[i]) + "_lens", MeshRenderer::Kind::Cylinder,
                                {0, y, 0.25f}, {0.24f, 0.03f, 0.24f}, dim(lit[i], 0.18f));
        // A cylinder stands along +Y; a quarter turn about X points its flat end along Z, out of
        // the head.
        lens->transform().setLocalEulerAngles({90, 0, 0});
        // The lit disc is slightly wider than the lens and its face lies at z 0.28 against 0.265,
        // so it covers the lens when active.
        GameObject* on = part(root, names[i], MeshRenderer::Kind::Cylinder, {0, y, 0.27f},
                              {0.25f, 0.02f, 0.25f}, dim(lit[i], 0.3f), lit[i]);
        on->transform().setLocalEulerAngles({90, 0, 0});
        on->getComponent<MeshRenderer>()->setCastShadows(false);
        // Each lamp starts dark; activating the object named red, yellow or green lights it, and
        // the lens behind it stays.
        on->setActive(false);
    }
    return root;
}

GameObject* streetLamp(GameObject* parent, float height) {
    GameObject* root = node(parent, "StreetLamp");
    part(root, "pole", MeshRenderer::Kind::Cylinder, {0, height * 0.5f, 0}, {0.16f, height, 0.16f}, kMetal);
    box(root, "arm", {0, height - 0.05f, 0.75f}, {0.1f, 0.1f, 1.5f}, kMetal);
    box(root, "head", {0, height - 0.12f, 1.45f}, {0.35f, 0.14f, 0.6f}, kMetal);
    // The head's underside is at height - 0.19 and the light reaches down to height - 0.215, so
    // 2.5 cm of it shows below.
    lamp(root, "light", {0, height - 0.2f, 1.45f}, {0.28f, 0.03f, 0.5f}, {1.0f, 0.93f, 0.7f, 1});
    return root;
}

GameObject* road(GameObject* parent, const std::vector<Vec3>& points, float width) {
    GameObject* root = node(parent, "Road");
    auto& asphalt = node(root, "asphalt")->addComponent<MeshRenderer>();
    asphalt.setRoad(points, width);
    asphalt.setColor({0.22f, 0.22f, 0.24f, 1});
    asphalt.setCastShadows(false);
    auto line = std::make_shared<MeshData>(meshes::dashedLine(points, 0.15f, 3.0f, 3.0f));
    auto& centre = node(root, "centre_line")->addComponent<MeshRenderer>();
    centre.setCustomMesh(line);
    centre.setColor({0.92f, 0.92f, 0.88f, 1});
    centre.setCastShadows(false);
    // Kerbs: thin raised strips along both edges, offset along the path's side.
    // (dir.z, -dir.x) is the right-hand side of a path heading along dir.
    for (auto [name, side] : {std::pair{"kerb_left", -1.0f}, {"kerb_right", 1.0f}}) {
        std::vector<Vec3> edge;
        for (size_t i = 0; i < points.size(); ++i) {
            // The direction runs from the point before to the point after, so a bend gets an
            // averaged side; the first and last points use their single neighbour.
            const Vec3 a = points[i == 0 ? 0 : i - 1], b = points[i + 1 < points.size() ? i + 1 : i];
            const Vec3 dir = Vec3{b.x - a.x, 0, b.z - a.z}.normalized();
            // At width 6, heading along +Z, the right kerb's centre lies 3.15 towards +X. The
            // strip is 0.3 wide and so starts at 3.0, half the road's width.
            edge.push_back(points[i] + Vec3{dir.z, 0, -dir.x} * (side * (width * 0.5f + 0.15f)) +
                           Vec3{0, 0.08f, 0});
        }
        auto kerbMesh = std::make_shared<MeshData>(meshes::roadStrip(edge, 0.3f));
        auto& kerb = node(root, name)->addComponent<MeshRenderer>();
        kerb.setCustomMesh(kerbMesh);
        kerb.setColor({0.7f, 0.7f, 0.68f, 1});
        kerb.setCastShadows(false);
    }
    return root;
}

void registerTemplates() {
    Resources::registerTemplate("model/tree", [](GameObject* p) { return tree(p); });
    Resources::registerTemplate("model/building", [](GameObject* p) { return building(p); });
    Resources::registerTemplate("model/signal_pole", [](GameObject* p) { return signalPole(p); });
    Resources::registerTemplate("model/street_lamp", [](GameObject* p) { return streetLamp(p); });
}

}  // namespace engine::models
