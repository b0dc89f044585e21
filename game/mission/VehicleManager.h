#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

namespace engine {
class GameObject;
class MiniMap;
}  // namespace engine
class CameraController;
class GameControl;

/// Puts the chosen bus (child "vehicle" of its object) on the level's start mark, tags it
/// "Player" and hands it to the camera and the mini-map; publishes the bus index that selects
/// the stations' passenger groups.
class VehicleManager final : public engine::Component {
public:
    static void describe(engine::Fields<VehicleManager>& fields);

    /// The next child becomes the bus in play (wrapping to 0); the previous one stays as it is.
    void NextVehicle();
    /// true: the bus's body becomes kinematic (held still); false: simulated again.
    void StopVehicle(bool isStop);
    /// Does nothing; the pause and resume of the control panel call it.
    void PauseVehicleSounds(bool isOn);

    static int vNo;                         // bus index of the career, for the passenger groups
    static VehicleManager* vehicleManager;  // the registered instance

    CameraController* campos = nullptr;
    engine::GameObject* selectedVehicle = nullptr;
    GameControl* controls = nullptr;
    int vehiclenum = 0;
    engine::MiniMap* miniMap = nullptr;
    engine::GameObject* levels = nullptr;       // child k-1 holds level k's start mark as child 0
    engine::GameObject* busPosition = nullptr;  // the start mark of this drive
    bool testing = false;                       // developer override of the bus index
    int testVehicleNum = 1;

private:
    void onStart() override;
    void onDisable() override;
    void onDestroy() override;
    void makePlayer(engine::GameObject* bus);
};
