#pragma once

#include <vector>

#include "engine/core/GameObject.h"

/// Composed models built in code: object trees of MeshRenderers (one part per object, named so
/// game code and animations can find and switch them). Each function makes the model's root
/// under `parent` (null: a scene root) at the parent's origin, facing +Z, standing on y = 0,
/// and returns it. Sizes in metres.
namespace engine::models {

/// A city bus. Parts: "body", "roof", "stripe", "window_left", "window_right", "windshield",
/// "rear_window", "door_front" and "door_rear" (right side, +X; each a pivot at its front
/// edge with a "panel" child), "wheel_front_left", "wheel_front_right", "wheel_rear_left",
/// "wheel_rear_right" (pivots at the axle centre), "headlights", "taillights", and the
/// switchable lamps "brake_lights", "indicator_left", "indicator_right", "hazard_lights"
/// (inactive until switched on).
struct BusLook {
    Color body{0.95f, 0.75f, 0.1f, 1};
    Color stripe{0.1f, 0.3f, 0.7f, 1};
    float length = 12.0f;
    float width = 2.55f;
    float height = 3.2f;
};
GameObject* bus(GameObject* parent = nullptr, const BusLook& look = {});

/// A person about 1.75 m tall. Parts: "head", "torso", "arm_left", "arm_right", "leg_left",
/// "leg_right" (arms and legs are pivots at the shoulder and hip for walking and sitting).
struct PassengerLook {
    Color shirt{0.8f, 0.2f, 0.2f, 1};
    Color trousers{0.2f, 0.2f, 0.3f, 1};
    Color skin{0.85f, 0.65f, 0.5f, 1};
    float height = 1.75f;
};
GameObject* passenger(GameObject* parent = nullptr, const PassengerLook& look = {});

/// A car about 4.3 m long. Parts: "body", "cabin", "windows", the four wheels named as on the
/// bus, "headlights", "taillights", "brake_lights" (inactive until switched on).
struct CarLook {
    Color body{0.2f, 0.4f, 0.8f, 1};
    float length = 4.3f;
    float width = 1.8f;
};
GameObject* car(GameObject* parent = nullptr, const CarLook& look = {});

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

/// Registers each model above, with its default look, as an object template ("model/bus",
/// "model/passenger", "model/car", "model/tree", "model/building", "model/signal_pole",
/// "model/street_lamp"), so scene files can place them by name.
void registerTemplates();

}  // namespace engine::models
