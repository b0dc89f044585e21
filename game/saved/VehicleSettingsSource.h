#pragma once

namespace game {

/// Gives the engine's vehicle package the player's settings from the save data, read at each use:
/// "transmission" 1 is the automatic gearbox, "sounds" 1 silences the vehicles, "tiltsens" is the
/// tilt factor. The executable installs it at start-up; the game's test programs before every test.
void installVehicleSettings();

}  // namespace game
