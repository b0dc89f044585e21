/*
 * Defines the static flags that other scripts read to follow the level and its control scheme, and
 * puts all eight back to false when a Constants component starts.
 */
#include "game/menus/Constants.h"

bool Constants::gameOver = false;
bool Constants::LevelOver = false;
bool Constants::collectAllCoins = false;
bool Constants::CompleteBeforeTime = false;
bool Constants::vehicleparked = false;
bool Constants::starttime = false;
bool Constants::tiltcontrol = false;
bool Constants::steercontrol = false;

void Constants::describe(engine::Fields<Constants>& /*fields*/) {}

// With both steering flags false, VehicleStandardInput uses the button scheme on handheld builds.
void Constants::onStart() {
    steercontrol = false;
    tiltcontrol = false;
    collectAllCoins = false;
    CompleteBeforeTime = false;
    vehicleparked = false;
    gameOver = false;
    LevelOver = false;
    starttime = false;
}
