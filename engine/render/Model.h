#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Math.h"

namespace engine {

/// Places one of the composed models (engine/render/Models.h) under its object when it wakes,
/// so scene files can put a bus, a person, a car, a tree, a building, a signal pole or a street
/// lamp anywhere: {"type": "Model", "fields": {"kind": "bus", "primary": "#e03020ff"}}.
/// The model's parts become children of this object, named as Models.h lists them.
class Model final : public Component {
public:
    enum class Kind { Bus, Passenger, Car, Tree, Building, SignalPole, StreetLamp };

    static void describe(Fields<Model>& fields);

    Kind kind = Kind::Bus;
    /// Bus body, passenger shirt, car body, building walls. Alpha 0 keeps the model's own.
    Color primary{0, 0, 0, 0};
    /// Bus stripe, passenger trousers, building windows. Alpha 0 keeps the model's own.
    Color secondary{0, 0, 0, 0};
    /// Building size in metres (x, height, z); bus length, width, height. Zero keeps the default.
    Vec3 size{};
    /// Tree, pole and lamp height in metres; zero keeps the default.
    float height = 0.0f;

    /// The model's root (a child of this object), once woken.
    [[nodiscard]] GameObject* root() const { return root_; }

private:
    void onAwake() override;
    GameObject* root_ = nullptr;
};

}  // namespace engine
