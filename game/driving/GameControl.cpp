#include "game/driving/GameControl.h"

#include "engine/core/GameObject.h"

engine::Signal<bool> GameControl::door;
engine::Signal<bool> GameControl::BusDoorEvent;

void GameControl::describe(engine::Fields<GameControl>& fields) {
    fields.call("setDefaultControls", &GameControl::setDefaultControls);
}

void GameControl::setDefaultControls(engine::GameObject* obj) { boundVehicle_ = obj; }

ENGINE_REGISTER_COMPONENT(GameControl);
