/*
 * Reads model files by name, keeps them until cleared, and turns them into objects. get() checks
 * the name, reads the file through GltfReader and stores the outcome in one class-wide table,
 * where a stored null means the read failed. instantiate() walks an asset's nodes in order and
 * makes an object for each, with renderers that share the asset's meshes. The table is not locked,
 * so calls from several threads need a guard of their own.
 */
#include "engine/render/ModelLibrary.h"

#include <filesystem>
#include <map>

#include "engine/core/Log.h"
#include "engine/platform/InstallLayout.h"
#include "engine/render/GltfReader.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene_io/ResourceNames.h"

namespace engine {
namespace {

struct Library {
    std::string folder;  // empty: the content folder's models
    // A name read once stays, a failed one too (as null), so a bad file is reported once.
    std::map<std::string, std::shared_ptr<const ModelAsset>, std::less<>> models;
};

Library& library() {
    static Library l;
    return l;
}

// A model name is a file name in the models folder and nothing else: no folders, no dots.
bool safeName(std::string_view name) {
    // The name becomes part of a path in pathOf(), so get() and exists() ask here first.
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '-'))
            return false;
    return true;
}

std::string pathOf(std::string_view name) {
    return ModelLibrary::folder() + "/" + std::string(name) + ".glb";
}

// The constant exists to run this lambda during static initialisation, which gives ResourceNames
// its test for Mesh names.
[[maybe_unused]] const bool kChecksModels = [] {
    ResourceNames::setCheck(ResourceKind::Mesh, [](std::string_view n) { return ModelLibrary::exists(n); });
    return true;
}();

// Lamps and glass give no shadow: a lit lens or a pane would darken what is under it.
bool castsShadow(const Material& m) {
    return m.color.a >= 0.999f && m.emission.r + m.emission.g + m.emission.b <= 0.0f;
}

}  // namespace

void ModelLibrary::setFolder(std::string folder) {
    library().folder = std::move(folder);
    // Entries are keyed by name alone, so those of the old folder would otherwise answer for the
    // new one.
    library().models.clear();
}

std::string ModelLibrary::folder() {
    return library().folder.empty() ? InstallLayout::contentDir() + "/models" : library().folder;
}

std::shared_ptr<const ModelAsset> ModelLibrary::get(std::string_view name) {
    Library& lib = library();
    if (auto it = lib.models.find(name); it != lib.models.end()) return it->second;
    std::shared_ptr<const ModelAsset> asset;
    if (!safeName(name)) {
        Log::error("model '" + std::string(name) + "': not a model name (letters, digits, '_' and '-')");
    } else {
        std::string error;
        if (std::optional<ModelAsset> read = GltfReader::readFile(pathOf(name), error))
            asset = std::make_shared<const ModelAsset>(std::move(*read));
        else
            Log::error("model '" + std::string(name) + "': " + error);
    }
    lib.models.emplace(std::string(name), asset);
    return asset;
}

bool ModelLibrary::exists(std::string_view name) {
    std::error_code ec;
    // The error_code form returns false on a file system error instead of throwing. The file is
    // not opened, so a malformed one still counts as existing.
    return safeName(name) && std::filesystem::is_regular_file(pathOf(name), ec);
}

void ModelLibrary::clear() {
    library().folder.clear();
    library().models.clear();
}

GameObject* ModelLibrary::instantiate(const ModelAsset& asset, GameObject* parent, Color primary,
                                      Color secondary) {
    std::vector<GameObject*> made;
    made.reserve(asset.nodes.size());
    for (const ModelNode& n : asset.nodes) {
        // `made` runs parallel to asset.nodes, so a parent's index must be lower than its child's;
        // otherwise this would read an element not yet there.
        GameObject* under = n.parent >= 0 ? made[static_cast<size_t>(n.parent)] : parent;
        GameObject* o = GameObject::create(n.name, under);
        Transform& t = o->transform();
        t.setLocalPosition(n.position);
        t.setLocalRotation(n.rotation);
        t.setLocalScale(n.scale);
        for (const ModelPart& p : n.parts) {
            Material m = p.material;
            // The material's own alpha stays, so a see-through part is still see-through in its
            // new colour.
            if (p.materialName == "primary" && primary.a > 0.0f)
                m.color = {primary.r, primary.g, primary.b, m.color.a};
            if (p.materialName == "secondary" && secondary.a > 0.0f)
                m.color = {secondary.r, secondary.g, secondary.b, m.color.a};
            auto& r = o->addComponent<MeshRenderer>();
            r.setCustomMesh(p.mesh);
            r.setMaterial(m);
            // Either one can veto the shadow: the file's flag or the look of the material.
            r.setCastShadows(p.castShadows && castsShadow(m));
        }
        made.push_back(o);
    }
    // Switched off last, so that every part below exists first.
    for (size_t i = 0; i < made.size(); ++i)
        if (!asset.nodes[i].active) made[i]->setActive(false);
    GameObject* first = nullptr;
    for (size_t i = 0; i < made.size() && !first; ++i)
        if (asset.nodes[i].parent < 0) first = made[i];
    return first;
}

}  // namespace engine
