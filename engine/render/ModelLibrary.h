#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/render/ModelAsset.h"

namespace engine {

/// The game's models by resource name: NAME is the file NAME.glb in the models folder
/// (content/models). A model is read the first time something asks for it and kept, so a run
/// reads only the models its scenes place. Class-wide; ClassWideState::reset() clears it.
class ModelLibrary {
public:
    /// The folder the models are read from (default: the content folder's "models").
    static void setFolder(std::string folder);
    [[nodiscard]] static std::string folder();
    /// The model named `name`, read on first use; null after one logged line when the file is
    /// missing or malformed (asked again, it logs nothing more).
    [[nodiscard]] static std::shared_ptr<const ModelAsset> get(std::string_view name);
    /// True when `name` is a letters-digits-underscore name whose file exists (the content check).
    [[nodiscard]] static bool exists(std::string_view name);
    /// Forgets every model read and the folder set.
    static void clear();

    /// Makes `asset`'s node tree under `parent` (null: a scene root) with one MeshRenderer per
    /// part; the parts named "primary" / "secondary" take those colours when their alpha is
    /// above 0. Returns the first root made (null for an empty asset).
    static GameObject* instantiate(const ModelAsset& asset, GameObject* parent, Color primary = {0, 0, 0, 0},
                                   Color secondary = {0, 0, 0, 0});
};

}  // namespace engine
