#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Math.h"

namespace engine {

/// Places a model under its object when it wakes: a model file of the content (kind "file", the
/// default: {"type": "Model", "fields": {"model": "bus_city", "primary": "#e03020ff"}}, read
/// through ModelLibrary) or one of the composed models of engine/render/Models.h (a tree, a
/// building, a signal pole or a street lamp). The model's nodes become children of this
/// object under their own names, so game code and animations find the parts by name.
class Model final : public Component {
public:
    enum class Kind { File, Tree, Building, SignalPole, StreetLamp };

    static void describe(Fields<Model>& fields);

    Kind kind = Kind::File;
    /// The model file's resource name (content/models/NAME.glb) for the kind "file".
    std::string model;
    /// A file's material "primary" (a person's top, a car's paint), building walls. Alpha 0
    /// keeps the model's own.
    Color primary{0, 0, 0, 0};
    /// A file's material "secondary" (a person's trousers), building windows. Alpha 0 keeps
    /// the model's own.
    Color secondary{0, 0, 0, 0};
    /// Building size in metres (x, height, z). Zero keeps the default.
    Vec3 size{};
    /// A file model's standing height (scaled to it, when the file states its own), tree, pole
    /// and lamp height; metres, zero keeps the default.
    float height = 0.0f;

    /// The model's root (a child of this object), once woken.
    [[nodiscard]] GameObject* root() const { return root_; }

private:
    void onAwake() override;
    [[nodiscard]] GameObject* placeFile(GameObject* at) const;
    GameObject* root_ = nullptr;
};

}  // namespace engine
