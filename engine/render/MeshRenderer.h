#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"

namespace engine {

/// Draws one mesh at its object's transform. The mesh is a built-in shape sized by `size`, a
/// road strip along `points`, or custom triangles set by code. Headless runs keep the data and
/// draw nothing.
class MeshRenderer final : public Component {
public:
    /// The built-in shapes. Custom is set through setCustomMesh only.
    enum class Kind { Box, Cylinder, Sphere, Capsule, Plane, Road, Custom };

    static void describe(Fields<MeshRenderer>& fields);

    [[nodiscard]] Kind kind() const { return mesh_; }
    void setKind(Kind kind) { mesh_ = kind; }
    /// Box: full extents; Cylinder and Capsule: (diameter, height, diameter); Sphere: the three
    /// diameters; Plane: (x, ignored, z). Metres.
    [[nodiscard]] Vec3 size() const { return size_; }
    void setSize(Vec3 s) { size_ = s; }
    /// Road: the centre line (world y per point is the road's height, in object space).
    void setRoad(std::vector<Vec3> centreLine, float roadWidth);
    /// Any triangles, shared between renderers; sets the kind to Custom.
    void setCustomMesh(std::shared_ptr<const MeshData> mesh);

    [[nodiscard]] Material material() const { return {color_, emission_}; }
    void setMaterial(const Material& m) {
        color_ = m.color;
        emission_ = m.emission;
    }
    void setColor(Color c) { color_ = c; }
    void setEmission(Color c) { emission_ = c; }

    [[nodiscard]] bool castShadows() const { return castShadows_; }
    void setCastShadows(bool on) { castShadows_ = on; }
    /// 0..31; cameras draw the layers in their culling mask.
    [[nodiscard]] int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    /// The triangles to draw, in object space before meshScale(). Built on first use (and
    /// again after a shape change); never null.
    [[nodiscard]] std::shared_ptr<const MeshData> meshData() const;
    /// A coarser version of meshData() for a shape seen small: drawn instead while the radius of
    /// the mesh's bounds on screen is under `belowPixels`. Same object space and scale as
    /// meshData(); `data` is null (and `belowPixels` 0) for shapes without one (boxes, planes,
    /// capsules, roads, custom meshes).
    struct FarMesh {
        std::shared_ptr<const MeshData> data;
        float belowPixels = 0.0f;
    };
    [[nodiscard]] FarMesh farMesh() const;
    /// The scale that sizes the shared unit shapes (Box, Cylinder, Sphere, Plane); one for the
    /// others, which are built at their size.
    [[nodiscard]] Vec3 meshScale() const;

private:
    Kind mesh_ = Kind::Box;
    Vec3 size_{1, 1, 1};
    Color color_ = Color::white();
    Color emission_ = Color::black();
    bool castShadows_ = true;
    int layer_ = 0;
    std::vector<Vec3> points_;
    float width_ = 7.0f;

    // What the cached mesh was built from, to notice changes made through the fields.
    mutable std::shared_ptr<const MeshData> built_;
    mutable Kind builtKind_ = Kind::Custom;
    mutable Vec3 builtSize_;
    mutable std::vector<Vec3> builtPoints_;
    mutable float builtWidth_ = 0;
};

}  // namespace engine
