/*
 * Switches on one child of the "passengers" object when the scene starts, or logs that there is
 * none for the bus.
 */
#include "game/mission/PassengersPAthSettig.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/mission/VehicleManager.h"

void PassengersPAthSettig::describe(engine::Fields<PassengersPAthSettig>& /*fields*/) {}

void PassengersPAthSettig::onStart() {
    engine::GameObject* groups = gameObject().findChild("passengers");
    // The index is read once, so vNo must already hold the wanted bus when this step runs.
    engine::GameObject* group = groups ? groups->child(VehicleManager::vNo) : nullptr;
    if (group)
        group->setActive(true);
    else
        engine::log(gameObject().name() + ": no passenger group for bus " +
                    std::to_string(VehicleManager::vNo));
}
