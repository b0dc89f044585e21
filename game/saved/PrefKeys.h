#pragma once

#include "game/saved/SavedKey.h"

/// Every key of the game's save data, declared once with its type and meaning. The stored
/// values are the save format: these names and types never change. A key never written reads 0
/// (integer) or 0.0 (float).
namespace PrefKeys {

/// The player's in-game money. Never written before the first earning. +11000 per completed
/// level, +1000 per roadside passenger, +500 per rewarded video in the garage, minus a bus's
/// price when bought.
inline constexpr SavedInt cash{"cash"};

/// The career level the level scene sets up, 1 to 10. Set to 1 by the level map when missing;
/// advanced on completion (10 wraps to 1); stepped back by the complete dialog's restart.
inline constexpr SavedInt levelno{"levelno"};

/// "unlocklevelno" + k: 1 when career level k (1-based) is unlocked; any other value or a
/// missing key means locked. "unlocklevelno1" is set each time the level map opens; completing
/// level n below 10 sets "unlocklevelno" + (n+1).
[[nodiscard]] constexpr SavedInt unlocklevelno(int k) { return SavedInt::numbered("unlocklevelno", k); }

/// Index (0-based) of the chosen bus among the vehicle holders' children. Set to 0 each time
/// the garage opens; changed by browsing there.
inline constexpr SavedInt vehicle{"vehicle"};

/// "vehicle" + i + "lock": 1 when bus i (0-based) is owned; any other value means locked.
/// "vehicle0lock" is set each time the garage opens; buying a bus sets its key.
[[nodiscard]] constexpr SavedInt vehiclelock(int i) { return SavedInt::numbered("vehicle", i, "lock"); }

/// 0: sound effects on; 1: off. Default 0, written by the settings dialog when missing.
inline constexpr SavedInt sounds{"sounds"};

/// 0: music on; 1: off. Default 0, written by the settings dialog when missing.
inline constexpr SavedInt music{"music"};

/// Tilt sensitivity, the settings slider's value; a factor of the tilt steering input.
/// Default 1.0, written by the settings dialog when missing (reads 0.0 until then).
inline constexpr SavedFloat tiltsens{"tiltsens"};

/// 1: automatic gearbox; 2: manual (the vehicle controller is manual unless the value is 1).
/// Default 1, written by the settings dialog when missing (reads 0 until then).
inline constexpr SavedInt transmission{"transmission"};

/// 0: shadows off (render quality level 3); 1: on (level 4). Default 0, written by the settings
/// dialog when missing.
inline constexpr SavedInt shadows{"shadows"};

/// 1: the level shows its frame-time readout; any other value or a missing key hides it (the
/// --show-fps flag shows it for one run without writing this).
inline constexpr SavedInt showfps{"showfps"};

/// Accessibility: 1 keeps the driving cameras locked to the bus (no lagging swing round corners,
/// no easing of their height); 0 or a missing key lets them follow smoothly. Set on the Options
/// screen.
inline constexpr SavedInt opt_reduced_motion{"opt_reduced_motion"};

/// Reserved counter for the rate-us prompt: created with 0 when a level starts and the key is
/// missing; nothing reads it.
inline constexpr SavedInt rateuscounter{"rateuscounter"};

}  // namespace PrefKeys
