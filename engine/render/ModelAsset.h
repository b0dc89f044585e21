#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"

namespace engine {

/// One drawn piece of a model node: shared triangles and how they look. `materialName` is the
/// file's own name for the material ("primary" and "secondary" take a Model's colours).
struct ModelPart {
    std::shared_ptr<const MeshData> mesh;
    Material material;
    std::string materialName;
    /// False when the material's extras say {"castShadows": false} (seats inside a body, hubs
    /// inside a tyre's shadow): the shadow pass skips what no one would miss.
    bool castShadows = true;
};

/// One node of a model: a named object with its local transform (metres, engine axes) and the
/// parts drawn at it. `parent` indexes the asset's `nodes` (-1: a root); parents come first.
struct ModelNode {
    std::string name;
    int parent = -1;
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
    bool active = true;  ///< false: made inactive (lamps that are switched on by the game)
    std::vector<ModelPart> parts;
};

/// A model read from a file, ready to be placed any number of times: every instance shares
/// the meshes. Built by GltfReader, kept by ModelLibrary.
struct ModelAsset {
    std::vector<ModelNode> nodes;
    /// The model's standing height in metres as the file states it (0: not stated); a Model's
    /// `height` scales the instance to it.
    float height = 0.0f;
    [[nodiscard]] size_t triangleCount() const;
};

}  // namespace engine
