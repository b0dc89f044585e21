/*
 * Cuts the vehicle's engine sound at the moment its switch is disabled.
 */
#include "engine/vehicle/VehicleEngineAudio.h"

#include "engine/core/GameObject.h"
#include "engine/vehicle/VehicleController.h"

namespace engine {

void VehicleEngineAudio::describe(Fields<VehicleEngineAudio>&) {}

void VehicleEngineAudio::onDisable() {
    // audio() is null until the controller has woken up.
    if (auto* v = getComponent<VehicleController>(); v && v->audio()) v->audio()->engineOff();
}

}  // namespace engine
