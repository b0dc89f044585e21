#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Meshes.h"

namespace engine {
namespace {

constexpr float kSmallSphere = 0.5f;  // m across, the largest of the three sizes

std::shared_ptr<const MeshData> unitShape(MeshRenderer::Kind kind, Vec3 size) {
    // Built once per process and shared by every renderer of that shape.
    static const auto unitBox = std::make_shared<const MeshData>(meshes::box());
    // Segment counts for a low-poly look: round enough on a phone, cheap on a software renderer.
    static const auto unitCylinder = std::make_shared<const MeshData>(meshes::cylinder(1, 1, 16));
    static const auto unitSphere = std::make_shared<const MeshData>(meshes::sphere(1, 14));
    // Lamps, heads and hands: under half a metre across nobody counts facets, and the city has
    // hundreds of them (signal lamps alone were most of the level's triangles).
    static const auto smallSphere = std::make_shared<const MeshData>(meshes::sphere(1, 10));
    static const auto unitPlane = std::make_shared<const MeshData>(meshes::plane());
    switch (kind) {
        case MeshRenderer::Kind::Cylinder:
            return unitCylinder;
        case MeshRenderer::Kind::Sphere:
            return std::max({std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)}) < kSmallSphere
                       ? smallSphere
                       : unitSphere;
        case MeshRenderer::Kind::Plane:
            return unitPlane;
        default:
            return unitBox;
    }
}

// Far versions of the round shapes. A sphere whose bounds cover under 6 pixels of radius shows
// no facets at 6 segments, a cylinder (most are poles, whose bounds are half their height, so
// they are far thinner on screen than their radius) none under 12 pixels at 8. In a street view
// most spheres and cylinders are that small, and a software renderer pays for every triangle.
constexpr float kFarSpherePixels = 6.0f;
constexpr float kFarCylinderPixels = 12.0f;

MeshRenderer::FarMesh farShape(MeshRenderer::Kind kind) {
    static const auto farCylinder = std::make_shared<const MeshData>(meshes::cylinder(1, 1, 8));
    static const auto farSphere = std::make_shared<const MeshData>(meshes::sphere(1, 6));
    switch (kind) {
        case MeshRenderer::Kind::Cylinder:
            return {farCylinder, kFarCylinderPixels};
        case MeshRenderer::Kind::Sphere:
            return {farSphere, kFarSpherePixels};
        default:
            return {};
    }
}

bool isUnitShape(MeshRenderer::Kind k) {
    return k == MeshRenderer::Kind::Box || k == MeshRenderer::Kind::Cylinder ||
           k == MeshRenderer::Kind::Sphere || k == MeshRenderer::Kind::Plane;
}

const std::shared_ptr<const MeshData>& emptyMesh() {
    static const auto empty = std::make_shared<const MeshData>();
    return empty;
}

}  // namespace

void MeshRenderer::describe(Fields<MeshRenderer>& f) {
    f.enumField("mesh", &MeshRenderer::mesh_,
                {"box", "cylinder", "sphere", "capsule", "plane", "road", "custom"})
        .field("size", &MeshRenderer::size_)
        .field("color", &MeshRenderer::color_)
        .field("emission", &MeshRenderer::emission_)
        .field("castShadows", &MeshRenderer::castShadows_)
        .field("layer", &MeshRenderer::layer_)
        .field("points", &MeshRenderer::points_)
        .field("width", &MeshRenderer::width_);
}

void MeshRenderer::setRoad(std::vector<Vec3> centreLine, float roadWidth) {
    mesh_ = Kind::Road;
    points_ = std::move(centreLine);
    width_ = roadWidth;
}

void MeshRenderer::setCustomMesh(std::shared_ptr<const MeshData> m) {
    mesh_ = Kind::Custom;
    if (m)
        built_ = std::move(m);
    else
        built_ = emptyMesh();
    builtKind_ = Kind::Custom;
}

std::shared_ptr<const MeshData> MeshRenderer::meshData() const {
    if (isUnitShape(mesh_)) return unitShape(mesh_, size_);
    if (mesh_ == Kind::Custom) return built_ ? built_ : emptyMesh();
    const bool same =
        built_ && builtKind_ == mesh_ &&
        (mesh_ == Kind::Capsule ? builtSize_ == size_ : (builtPoints_ == points_ && builtWidth_ == width_));
    if (same) return built_;
    if (mesh_ == Kind::Capsule)
        built_ = std::make_shared<const MeshData>(meshes::capsule(size_.x, size_.y, 10));
    else
        built_ = std::make_shared<const MeshData>(meshes::roadStrip(points_, width_));
    builtKind_ = mesh_;
    builtSize_ = size_;
    builtPoints_ = points_;
    builtWidth_ = width_;
    return built_;
}

MeshRenderer::FarMesh MeshRenderer::farMesh() const { return farShape(mesh_); }

Vec3 MeshRenderer::meshScale() const {
    if (!isUnitShape(mesh_)) return {1, 1, 1};
    if (mesh_ == Kind::Plane) return {size_.x, 1, size_.z};
    return size_;
}

}  // namespace engine
