/*
 * Chooses the bus, puts it on the start mark and hands it to the camera and the mini-map. onStart
 * takes the index from the test override or the saved choice and finds the mark through
 * LevelManager::LevelNumber; NextVehicle later steps to another bus through the same makePlayer.
 * The static vehicleManager is how WorldEdgeGuard reaches the bus in play, and it is cleared when
 * this component is disabled or destroyed.
 */
#include "game/mission/VehicleManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/minimap/MiniMap.h"
#include "engine/physics/Rigidbody.h"
#include "game/driving/CameraController.h"
#include "game/driving/GameControl.h"
#include "game/menus/ModeSelection.h"
#include "game/mission/LevelManager.h"
#include "game/saved/PrefKeys.h"

int VehicleManager::vNo = 0;
VehicleManager* VehicleManager::vehicleManager = nullptr;

void VehicleManager::describe(engine::Fields<VehicleManager>& fields) {
    fields.field("campos", &VehicleManager::campos)
        .field("selectedVehicle", &VehicleManager::selectedVehicle)
        .field("controls", &VehicleManager::controls)
        .field("vehiclenum", &VehicleManager::vehiclenum)
        .field("miniMap", &VehicleManager::miniMap)
        .field("levels", &VehicleManager::levels)
        .field("busPosition", &VehicleManager::busPosition)
        .field("testing", &VehicleManager::testing)
        .field("testVehicleNum", &VehicleManager::testVehicleNum)
        .call("NextVehicle", &VehicleManager::NextVehicle)
        .call("StopVehicle", &VehicleManager::StopVehicle)
        .call("PauseVehicleSounds", &VehicleManager::PauseVehicleSounds);
}

void VehicleManager::onStart() {
    vehicleManager = this;
    vehiclenum = testing ? testVehicleNum : PrefKeys::vehicle.get();
    // With 4 buses the indexes 0 to 3 pass and anything else becomes 0. The saved choice itself is
    // not rewritten.
    if (vehiclenum < 0 || vehiclenum >= gameObject().childCount()) {
        engine::log("vehicle " + std::to_string(vehiclenum) + " is not a bus of this scene: using bus 0");
        vehiclenum = 0;
    }
    selectedVehicle = gameObject().child(vehiclenum);

    // Level 3 uses child 2 of levels; the free ride takes child 0, the same holder as level 1.
    const int mark = ModeSelection::FreeMoode ? 0 : LevelManager::LevelNumber - 1;
    engine::GameObject* holder = levels ? levels->child(mark) : nullptr;
    busPosition = holder ? holder->child(0) : nullptr;
    if (!ModeSelection::FreeMoode) {
        // The career's passenger groups follow the saved bus even under the test override: with 1
        // saved and bus 2 under test, vNo is 1. A saved index out of range gives way to
        // vehiclenum, and in the free ride vNo is left unchanged.
        const int stored = PrefKeys::vehicle.get();
        vNo = stored >= 0 && stored < gameObject().childCount() ? stored : vehiclenum;
    }
    if (!selectedVehicle) {
        engine::log("VehicleManager: the scene holds no bus");
        return;
    }
    if (busPosition) {
        // The bus is placed before makePlayer switches it on, so one that was inactive first
        // appears on its mark.
        selectedVehicle->transform().setPosition(busPosition->transform().position());
        selectedVehicle->transform().setRotation(busPosition->transform().rotation());
    } else {
        engine::log("VehicleManager: no start mark for this drive; the bus stays where the scene put it");
    }
    makePlayer(selectedVehicle);
    if (miniMap) miniMap->setTarget(selectedVehicle);
}

// Needs a bus that is not null; onStart returns early without one, and NextVehicle returns when
// there are no children.
void VehicleManager::makePlayer(engine::GameObject* bus) {
    bus->setActive(true);
    bus->setTag("Player");
    if (campos) campos->SetDefaultCam(bus);
}

void VehicleManager::NextVehicle() {
    const int count = gameObject().childCount();
    if (count == 0) return;
    // With 3 buses the index runs 0, 1, 2 and back to 0.
    vehiclenum = vehiclenum < count - 1 ? vehiclenum + 1 : 0;
    selectedVehicle = gameObject().child(vehiclenum);
    makePlayer(selectedVehicle);
    if (controls) controls->setDefaultControls(selectedVehicle);
}

void VehicleManager::StopVehicle(bool isStop) {
    // Acts on the bus selected at the time of the call; with no bus or no rigid body the request
    // is ignored.
    auto* body = selectedVehicle ? selectedVehicle->getComponent<engine::Rigidbody>() : nullptr;
    if (body) body->setIsKinematic(isStop);
}

void VehicleManager::PauseVehicleSounds(bool /*isOn*/) {}

// The comparison matters when another manager has registered itself since: its registration is
// kept.
void VehicleManager::onDisable() {
    // Disabling retires the registered manager: nothing reaches a disabled one any more. The
    // component itself goes with its scene (destroying it from inside its own disable step is
    // not safe while the engine is already destroying it).
    if (vehicleManager == this) vehicleManager = nullptr;
}

void VehicleManager::onDestroy() {
    if (vehicleManager == this) vehicleManager = nullptr;
}
