/*
 * Builds the child objects of a Model when it wakes, either from a model file through ModelLibrary
 * or with one of the builders in engine::models. The fields are read at that moment, so changing
 * them afterwards has no effect on what was built. For the composed kinds, pick() puts a default
 * in place of a colour with alpha 0 or a height of 0 or less.
 */
#include "engine/render/Model.h"

#include "engine/render/ModelLibrary.h"
#include "engine/render/Models.h"

namespace engine {
namespace {

Color pick(Color chosen, Color fallback) { return chosen.a > 0.0f ? chosen : fallback; }
float pick(float chosen, float fallback) { return chosen > 0.0f ? chosen : fallback; }

}  // namespace

void Model::describe(Fields<Model>& f) {
    f.enumField("kind", &Model::kind, {"file", "tree", "building", "signal_pole", "street_lamp"})
        .resource("model", &Model::model, ResourceKind::Mesh)
        .field("primary", &Model::primary)
        .field("secondary", &Model::secondary)
        .field("size", &Model::size)
        .field("height", &Model::height);
}

GameObject* Model::placeFile(GameObject* at) const {
    std::shared_ptr<const ModelAsset> asset = ModelLibrary::get(model);
    // A missing or broken file was reported by the library; the object simply shows nothing.
    if (!asset) return nullptr;
    GameObject* root = ModelLibrary::instantiate(*asset, at, primary, secondary);
    if (root && height > 0.0f && asset->height > 0.0f) {
        // Multiplies the root's own scale instead of replacing it: height 1.8 for an asset of 1.5
        // enlarges whatever the file set by 1.2.
        const Vec3 s = root->transform().localScale() * (height / asset->height);
        root->transform().setLocalScale(s);
    }
    return root;
}

void Model::onAwake() {
    // Waking again must not build a second copy.
    if (root_) return;
    GameObject* at = &gameObject();
    switch (kind) {
        case Kind::File:
            root_ = placeFile(at);
            break;
        case Kind::Tree:
            root_ = models::tree(at, pick(height, 6.0f));
            break;
        case Kind::Building: {
            models::BuildingLook look;
            look.walls = pick(primary, look.walls);
            look.windows = pick(secondary, look.windows);
            // One side at zero or below discards the whole size, not just that side.
            if (size.x > 0 && size.y > 0 && size.z > 0) look.size = size;
            root_ = models::building(at, look);
            break;
        }
        case Kind::SignalPole:
            root_ = models::signalPole(at, pick(height, 4.5f));
            break;
        case Kind::StreetLamp:
            root_ = models::streetLamp(at, pick(height, 7.0f));
            break;
    }
}

}  // namespace engine
