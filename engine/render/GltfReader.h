#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/render/ModelAsset.h"

namespace engine {

/// Reads binary glTF 2.0 (.glb) into a ModelAsset: the default scene's node tree with names and
/// transforms, triangle meshes (positions, normals; flat normals are made where a file has
/// none) and materials (base colour, emissive, alpha when the mode is BLEND). Node extras
/// {"active": false} leave a node switched off; the first root's {"height": metres} is the
/// model's standing height; material extras {"castShadows": false} keep a part out of the
/// shadow pass. glTF's axes (+X to the model's left) become the engine's (+X
/// right) by mirroring X. Only the file's own binary chunk and data: URIs are read, never
/// another file, and images are not decoded.
class GltfReader {
public:
    /// The largest file read, bytes.
    static constexpr std::uintmax_t kMaxFileBytes = 32u << 20;

    /// The asset in `path`, or nothing with one line in `error` saying what is wrong.
    [[nodiscard]] static std::optional<ModelAsset> readFile(const std::string& path, std::string& error);
    /// The same from bytes in memory; `name` is used in the error only.
    [[nodiscard]] static std::optional<ModelAsset> readBytes(std::span<const unsigned char> bytes,
                                                             const std::string& name, std::string& error);
};

}  // namespace engine
