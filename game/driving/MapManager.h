#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

namespace engine {
class GameObject;
}

/// Swaps the driving view for the full-screen map and freezes the game while the map is open.
class MapManager final : public engine::Component {
public:
    static void describe(engine::Fields<MapManager>& fields);

    /// Opens the map view (HUD button); time scale 0. In the free ride the hint reads
    /// `freeRideHint` (when set), since there is no next stop to point at.
    void zoom();
    /// Closes the map view (its cancel button); time scale 1, whatever froze the game before.
    void Cancle();

    engine::GameObject* mapCamera = nullptr;      // the map view: the city's roads, the bus and the stops
    engine::GameObject* MainCamera = nullptr;     // the driving camera
    engine::GameObject* MiniMapCanvas = nullptr;  // mini-map overlay
    engine::GameObject* CancelBtn = nullptr;      // closes the map
    engine::GameObject* mainCanvas = nullptr;     // the HUD
    engine::GameObject* mapHint = nullptr;        // hint shown over the map
    std::string freeRideHint;                     // the hint's text in the free ride, which has no stops
};
