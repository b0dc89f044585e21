/*
 * Walks from the selected bus to its end-of-level script and reads the result there; a link
 * missing on the way gives the default outcome, not ended.
 */
#include "app/LevelOutcome.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/mission/BusWorking.h"
#include "game/mission/GameCompleteScript.h"
#include "game/mission/VehicleManager.h"

namespace app {

LevelOutcome levelOutcome() {
    LevelOutcome o;
    const VehicleManager* vm = VehicleManager::vehicleManager;
    engine::GameObject* bus = vm ? vm->selectedVehicle : nullptr;
    const auto* work = bus ? bus->getComponent<BusWorking>() : nullptr;
    const GameCompleteScript* end = work ? work->gamecond : nullptr;
    if (!end || !end->done) return o;
    o.ended = true;
    o.complete = end->LevelCompDialog && end->LevelCompDialog->activeSelf();
    // `work` cannot be null from here on: `end` was reached through it.
    o.reason = work->levelFailReason ? work->levelFailReason->text() : "";
    if (o.reason.empty() && !o.complete) o.reason = "the level failed";
    return o;
}

}  // namespace app
