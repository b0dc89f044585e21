#include "engine/render/Models.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Meshes.h"
#include "engine/render/MeshRenderer.h"

namespace engine::models {
namespace {

constexpr Color kGlass{0.12f, 0.16f, 0.22f, 1};
constexpr Color kTyre{0.08f, 0.08f, 0.08f, 1};
constexpr Color kHub{0.6f, 0.6f, 0.62f, 1};
constexpr Color kMetal{0.35f, 0.36f, 0.38f, 1};
constexpr Color kHeadlight{1.0f, 0.95f, 0.8f, 1};
constexpr Color kTaillight{0.6f, 0.05f, 0.05f, 1};
constexpr Color kBrake{1.0f, 0.1f, 0.08f, 1};
constexpr Color kAmber{1.0f, 0.55f, 0.05f, 1};

// An opaque colour `s` times as bright as `c`.
Color dim(Color c, float s) { return {c.r * s, c.g * s, c.b * s, 1.0f}; }

GameObject* node(GameObject* parent, std::string name, Vec3 at = {}) {
    GameObject* o = GameObject::create(std::move(name), parent);
    o->transform().setLocalPosition(at);
    return o;
}

MeshRenderer& shape(GameObject* o, MeshRenderer::Kind kind, Vec3 size, Color color, Color emission = Color::black()) {
    auto& r = o->addComponent<MeshRenderer>();
    r.setKind(kind);
    r.setSize(size);
    r.setMaterial({color, emission});
    return r;
}

GameObject* part(GameObject* parent, std::string name, MeshRenderer::Kind kind, Vec3 at, Vec3 size, Color color,
                 Color emission = Color::black()) {
    GameObject* o = node(parent, std::move(name), at);
    shape(o, kind, size, color, emission);
    return o;
}

GameObject* box(GameObject* parent, std::string name, Vec3 at, Vec3 size, Color color, Color emission = Color::black()) {
    return part(parent, std::move(name), MeshRenderer::Kind::Box, at, size, color, emission);
}

// A lamp: no light of its own but its emission; lamps never cast shadows.
GameObject* lamp(GameObject* parent, std::string name, Vec3 at, Vec3 size, Color lit) {
    GameObject* o = box(parent, std::move(name), at, size, dim(lit, 0.25f), lit);
    o->getComponent<MeshRenderer>()->setCastShadows(false);
    return o;
}

// A pivot at the axle centre holding a tyre (axis along X) and a hub cap on the outer side.
void wheel(GameObject* parent, std::string name, Vec3 at, float diameter, float width, float outward) {
    GameObject* pivot = node(parent, std::move(name), at);
    GameObject* tyre = part(pivot, "tyre", MeshRenderer::Kind::Cylinder, {}, {diameter, width, diameter}, kTyre);
    tyre->transform().setLocalEulerAngles({0, 0, 90});
    GameObject* hub = part(pivot, "hub", MeshRenderer::Kind::Cylinder, {outward * (width * 0.5f + 0.005f), 0, 0},
                           {diameter * 0.55f, 0.02f, diameter * 0.55f}, kHub);
    hub->transform().setLocalEulerAngles({0, 0, 90});
    // Two dark spokes across the hub: what shows the wheel turning.
    const float face = outward * (width * 0.5f + 0.012f);
    for (float angle : {0.0f, 90.0f}) {
        GameObject* spoke = part(pivot, "spoke", MeshRenderer::Kind::Box, {face, 0, 0},
                                 {0.012f, diameter * 0.5f, diameter * 0.09f}, kTyre);
        spoke->transform().setLocalEulerAngles({angle, 0, 0});
    }
}

// A pair of lamps on both sides of a face at height y, z (front or back), x = ±sideX.
GameObject* lampPair(GameObject* parent, std::string name, float sideX, float y, float z, Vec3 size, Color lit, bool active) {
    GameObject* group = node(parent, std::move(name));
    lamp(group, "left", {-sideX, y, z}, size, lit);
    lamp(group, "right", {sideX, y, z}, size, lit);
    group->setActive(active);
    return group;
}


// A flat band `width` × `height` centred at `c` in the plane spanned by `along` and up, facing `normal`.
void windowBand(MeshData& m, Vec3 c, Vec3 along, Vec3 normal, float width, float height) {
    const Vec3 u = along * (width * 0.5f), v{0, height * 0.5f, 0};
    const auto a = m.addVertex(c - u - v, normal), b = m.addVertex(c + u - v, normal), d = m.addVertex(c + u + v, normal),
               e = m.addVertex(c - u + v, normal);
    m.addTriangle(a, b, d);
    m.addTriangle(a, d, e);
}

void busDoor(GameObject* root, std::string name, float x, float z, float height, Color frame) {
    // The pivot is the door's front edge, so a yaw about it swings the door outwards.
    GameObject* pivot = node(root, std::move(name), {x, 0.45f + height * 0.5f, z + 0.6f});
    box(pivot, "panel", {0.0f, 0, -0.6f}, {0.06f, height, 1.2f}, dim(kGlass, 0.9f));
    box(pivot, "frame", {0.01f, height * 0.5f - 0.05f, -0.6f}, {0.07f, 0.1f, 1.2f}, frame);
}

}  // namespace

GameObject* bus(GameObject* parent, const BusLook& look) {
    GameObject* root = node(parent, "Bus");
    const float L = look.length, W = look.width, H = look.height;
    const float floorY = 0.45f;            // body bottom: above the wheels' centres
    const float bodyH = H - floorY - 0.15f;
    const float midY = floorY + bodyH * 0.5f;
    const float halfW = W * 0.5f, halfL = L * 0.5f;
    box(root, "body", {0, midY, 0}, {W, bodyH, L}, look.body);
    box(root, "roof", {0, H - 0.08f, -0.5f}, {W * 0.8f, 0.2f, L * 0.45f}, dim(look.body, 0.85f));
    box(root, "stripe", {0, floorY + 0.55f, 0}, {W + 0.02f, 0.25f, L + 0.02f}, look.stripe);
    const float winY = floorY + bodyH * 0.66f, winH = bodyH * 0.38f;
    box(root, "window_left", {-halfW - 0.005f, winY, -0.4f}, {0.02f, winH, L * 0.78f}, kGlass);
    box(root, "window_right", {halfW + 0.005f, winY, -1.2f}, {0.02f, winH, L * 0.55f}, kGlass);
    box(root, "windshield", {0, winY - 0.2f, halfL + 0.005f}, {W * 0.9f, winH + 0.5f, 0.02f}, kGlass);
    box(root, "rear_window", {0, winY, -halfL - 0.005f}, {W * 0.8f, winH * 0.8f, 0.02f}, kGlass);
    const float doorH = bodyH - 0.3f;
    busDoor(root, "door_front", halfW + 0.03f, halfL - 1.6f, doorH, look.stripe);
    busDoor(root, "door_rear", halfW + 0.03f, -0.9f, doorH, look.stripe);
    const float wheelD = 1.0f, wheelW = 0.32f, wheelX = halfW - wheelW * 0.5f + 0.02f;
    wheel(root, "wheel_front_left", {-wheelX, wheelD * 0.5f, halfL - 2.4f}, wheelD, wheelW, -1);
    wheel(root, "wheel_front_right", {wheelX, wheelD * 0.5f, halfL - 2.4f}, wheelD, wheelW, 1);
    wheel(root, "wheel_rear_left", {-wheelX, wheelD * 0.5f, -halfL + 3.0f}, wheelD, wheelW, -1);
    wheel(root, "wheel_rear_right", {wheelX, wheelD * 0.5f, -halfL + 3.0f}, wheelD, wheelW, 1);
    const Vec3 lampSize{0.35f, 0.2f, 0.05f};
    lampPair(root, "headlights", halfW - 0.35f, floorY + 0.35f, halfL + 0.02f, lampSize, kHeadlight, true);
    lampPair(root, "taillights", halfW - 0.3f, floorY + 0.55f, -halfL - 0.02f, lampSize, kTaillight, true);
    lampPair(root, "brake_lights", halfW - 0.3f, floorY + 0.8f, -halfL - 0.03f, lampSize, kBrake, false);
    const Vec3 blinker{0.2f, 0.14f, 0.06f};
    for (auto [name, side] : {std::pair{"indicator_left", -1.0f}, {"indicator_right", 1.0f}}) {
        GameObject* group = node(root, name);
        lamp(group, "front", {side * (halfW - 0.12f), floorY + 0.6f, halfL + 0.03f}, blinker, kAmber);
        lamp(group, "rear", {side * (halfW - 0.12f), floorY + 1.0f, -halfL - 0.03f}, blinker, kAmber);
        group->setActive(false);
    }
    GameObject* hazard = node(root, "hazard_lights");
    for (float side : {-1.0f, 1.0f}) {
        lamp(hazard, side < 0 ? "front_left" : "front_right", {side * (halfW - 0.12f), floorY + 0.6f, halfL + 0.03f}, blinker, kAmber);
        lamp(hazard, side < 0 ? "rear_left" : "rear_right", {side * (halfW - 0.12f), floorY + 1.0f, -halfL - 0.03f}, blinker, kAmber);
    }
    hazard->setActive(false);
    return root;
}

GameObject* passenger(GameObject* parent, const PassengerLook& look) {
    GameObject* root = node(parent, "Passenger");
    const float s = look.height / 1.75f;
    const float hipY = 0.9f * s, shoulderY = 1.42f * s;
    for (auto [name, x] : {std::pair{"leg_left", -0.1f}, {"leg_right", 0.1f}}) {
        GameObject* hip = node(root, name, {x * s, hipY, 0});
        part(hip, "limb", MeshRenderer::Kind::Capsule, {0, -0.45f * s, 0}, {0.15f * s, 0.9f * s, 0.15f * s}, look.trousers);
    }
    part(root, "torso", MeshRenderer::Kind::Capsule, {0, 1.17f * s, 0}, {0.38f * s, 0.62f * s, 0.38f * s}, look.shirt);
    for (auto [name, x] : {std::pair{"arm_left", -0.25f}, {"arm_right", 0.25f}}) {
        GameObject* shoulder = node(root, name, {x * s, shoulderY, 0});
        part(shoulder, "limb", MeshRenderer::Kind::Capsule, {0, -0.32f * s, 0}, {0.11f * s, 0.66f * s, 0.11f * s}, look.shirt);
        part(shoulder, "hand", MeshRenderer::Kind::Sphere, {0, -0.66f * s, 0}, Vec3{0.1f, 0.1f, 0.1f} * s, look.skin);
    }
    part(root, "head", MeshRenderer::Kind::Sphere, {0, 1.62f * s, 0}, Vec3{0.24f, 0.26f, 0.24f} * s, look.skin);
    return root;
}

GameObject* car(GameObject* parent, const CarLook& look) {
    GameObject* root = node(parent, "Car");
    const float L = look.length, W = look.width, halfL = L * 0.5f, halfW = W * 0.5f;
    box(root, "body", {0, 0.62f, 0}, {W, 0.6f, L}, look.body);
    box(root, "cabin", {0, 1.18f, -0.25f}, {W * 0.86f, 0.55f, L * 0.48f}, look.body);
    box(root, "windows", {0, 1.2f, -0.25f}, {W * 0.88f, 0.42f, L * 0.46f}, kGlass);
    const float wheelD = 0.66f, wheelW = 0.22f, wheelX = halfW - wheelW * 0.5f + 0.02f;
    wheel(root, "wheel_front_left", {-wheelX, wheelD * 0.5f, halfL - 0.85f}, wheelD, wheelW, -1);
    wheel(root, "wheel_front_right", {wheelX, wheelD * 0.5f, halfL - 0.85f}, wheelD, wheelW, 1);
    wheel(root, "wheel_rear_left", {-wheelX, wheelD * 0.5f, -halfL + 0.8f}, wheelD, wheelW, -1);
    wheel(root, "wheel_rear_right", {wheelX, wheelD * 0.5f, -halfL + 0.8f}, wheelD, wheelW, 1);
    const Vec3 lampSize{0.3f, 0.12f, 0.04f};
    lampPair(root, "headlights", halfW - 0.3f, 0.72f, halfL + 0.02f, lampSize, kHeadlight, true);
    lampPair(root, "taillights", halfW - 0.25f, 0.75f, -halfL - 0.02f, lampSize, kTaillight, true);
    lampPair(root, "brake_lights", halfW - 0.25f, 0.75f, -halfL - 0.03f, lampSize, kBrake, false);
    return root;
}

GameObject* tree(GameObject* parent, float height) {
    GameObject* root = node(parent, "Tree");
    const float trunkH = height * 0.45f;
    part(root, "trunk", MeshRenderer::Kind::Cylinder, {0, trunkH * 0.5f, 0}, {height * 0.06f, trunkH, height * 0.06f},
         {0.4f, 0.28f, 0.16f, 1});
    const float crown = height * 0.6f;
    part(root, "crown", MeshRenderer::Kind::Sphere, {0, height - crown * 0.5f, 0}, {crown, crown * 1.1f, crown},
         {0.2f, 0.5f, 0.18f, 1});
    return root;
}

GameObject* building(GameObject* parent, const BuildingLook& look) {
    GameObject* root = node(parent, "Building");
    const Vec3 s = look.size;
    box(root, "walls", {0, s.y * 0.5f, 0}, s, look.walls);
    // Every window of the block in one mesh: one draw call however tall the building is.
    auto glass = std::make_shared<MeshData>();
    const float floorH = 3.0f, winH = 1.5f, gap = 0.02f;   // gap: off the wall, so depth never fights
    const int floors = std::max(1, static_cast<int>(s.y / floorH));
    for (int f = 0; f < floors; ++f) {
        const float y = static_cast<float>(f) * floorH + floorH * 0.55f;
        if (y + winH * 0.5f > s.y - 0.3f) break;
        // Only the outer face of a window band shows: a quad each, not a box.
        windowBand(*glass, {0, y, s.z * 0.5f + gap}, {1, 0, 0}, {0, 0, 1}, s.x * 0.86f, winH);
        windowBand(*glass, {0, y, -s.z * 0.5f - gap}, {-1, 0, 0}, {0, 0, -1}, s.x * 0.86f, winH);
        windowBand(*glass, {s.x * 0.5f + gap, y, 0}, {0, 0, -1}, {1, 0, 0}, s.z * 0.86f, winH);
        windowBand(*glass, {-s.x * 0.5f - gap, y, 0}, {0, 0, 1}, {-1, 0, 0}, s.z * 0.86f, winH);
    }
    glass->finish();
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
        const float y = height - 0.22f - 0.33f * static_cast<float>(i);
        GameObject* lens = part(root, std::string(names[i]) + "_lens", MeshRenderer::Kind::Cylinder, {0, y, 0.25f},
                                {0.24f, 0.03f, 0.24f}, dim(lit[i], 0.18f));
        lens->transform().setLocalEulerAngles({90, 0, 0});
        GameObject* on = part(root, names[i], MeshRenderer::Kind::Cylinder, {0, y, 0.27f}, {0.25f, 0.02f, 0.25f},
                              dim(lit[i], 0.3f), lit[i]);
        on->transform().setLocalEulerAngles({90, 0, 0});
        on->getComponent<MeshRenderer>()->setCastShadows(false);
        on->setActive(false);
    }
    return root;
}

GameObject* streetLamp(GameObject* parent, float height) {
    GameObject* root = node(parent, "StreetLamp");
    part(root, "pole", MeshRenderer::Kind::Cylinder, {0, height * 0.5f, 0}, {0.16f, height, 0.16f}, kMetal);
    box(root, "arm", {0, height - 0.05f, 0.75f}, {0.1f, 0.1f, 1.5f}, kMetal);
    box(root, "head", {0, height - 0.12f, 1.45f}, {0.35f, 0.14f, 0.6f}, kMetal);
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
            const Vec3 a = points[i == 0 ? 0 : i - 1], b = points[i + 1 < points.size() ? i + 1 : i];
            const Vec3 dir = Vec3{b.x - a.x, 0, b.z - a.z}.normalized();
            edge.push_back(points[i] + Vec3{dir.z, 0, -dir.x} * (side * (width * 0.5f + 0.15f)) + Vec3{0, 0.08f, 0});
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
    Resources::registerTemplate("model/bus", [](GameObject* p) { return bus(p); });
    Resources::registerTemplate("model/passenger", [](GameObject* p) { return passenger(p); });
    Resources::registerTemplate("model/car", [](GameObject* p) { return car(p); });
    Resources::registerTemplate("model/tree", [](GameObject* p) { return tree(p); });
    Resources::registerTemplate("model/building", [](GameObject* p) { return building(p); });
    Resources::registerTemplate("model/signal_pole", [](GameObject* p) { return signalPole(p); });
    Resources::registerTemplate("model/street_lamp", [](GameObject* p) { return streetLamp(p); });
}

}  // namespace engine::models
