#pragma once

#include <vector>

#include "engine/core/GameObject.h"

/// Composed models of the city's fixtures built in code: object trees of MeshRenderers (one
/// part per object, named so game code and animations can find and switch them). Vehicles and
/// people are model files (ModelLibrary). Each function makes the model's root
/// under `parent` (null: a scene root) at the parent's origin, facing +Z, standing on y = 0,
/// and returns it. Sizes in metres.
namespace engine::models {

/// A tree: "trunk" and "crown".
GameObject* tree(GameObject* parent = nullptr, float height = 6.0f);

/// A block of `size` with rows of windows per floor (3 m): "walls" and "windows".
struct BuildingLook {
    Vec3 size{12, 15, 12};
    Color walls{0.75f, 0.7f, 0.62f, 1};
    Color windows{0.18f, 0.24f, 0.32f, 1};
};
GameObject* building(GameObject* parent = nullptr, const BuildingLook& look = {});

/// A traffic-signal pole with its head facing +Z. The lit lamps "red", "yellow" and "green"
/// sit in front of their dark lenses and start inactive: switching one on lights it.
GameObject* signalPole(GameObject* parent = nullptr, float height = 4.5f);

/// A street lamp with its arm over +Z: "pole", "arm", "head" and the lit "light".
GameObject* streetLamp(GameObject* parent = nullptr, float height = 7.0f);

/// A road along the centre line `points` (y is the surface height): "asphalt", a dashed
/// "centre_line" and "kerb_left"/"kerb_right" strips.
GameObject* road(GameObject* parent, const std::vector<Vec3>& points, float width = 8.0f);

/// Registers each model above, with its default look, as an object template ("model/tree",
/// "model/building", "model/signal_pole", "model/street_lamp"), so scene files can place them
/// by name.
void registerTemplates();

}  // namespace engine::models
