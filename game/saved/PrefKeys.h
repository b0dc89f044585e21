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

/// Reserved counter for the rate-us prompt: created with 0 when a level starts and the key is
/// missing; nothing reads it.
inline constexpr SavedInt rateuscounter{"rateuscounter"};

// ---- the Options screen: each written the moment it changes; value() gives the default

/// The player's volumes, 0..1: over everything, the music (menu tunes, the radio), and every
/// other sound, multiplied into the mixer's buses (game/menus/VolumeSettings). The "sounds" and
/// "music" switches still silence their sounds whatever these say.
inline constexpr SavedFloat opt_volume_master{"opt_volume_master", 1.0f};
inline constexpr SavedFloat opt_volume_music{"opt_volume_music", 1.0f};
inline constexpr SavedFloat opt_volume_effects{"opt_volume_effects", 1.0f};
/// The player's text and UI scale in percent, 100..200 (a value outside reads as the nearest
/// end). Default 100: every label grows by it as far as its box holds it.
inline constexpr SavedInt opt_text_scale{"opt_text_scale", 100};
/// Accessibility: 1 keeps the driving cameras locked to the bus (no lagging swing round corners,
/// no easing of their height); 0 (default) lets them follow smoothly.
inline constexpr SavedInt opt_reduced_motion{"opt_reduced_motion", 0};
/// 1: GO is a toggle (one press holds it, the next press, REV or BRAKE lets go). Default 0.
inline constexpr SavedInt opt_pedal_toggle{"opt_pedal_toggle", 0};
/// 1: assisted steering keeps the bus in its lane while the player works the pedals and
/// indicators; 0 (default): the player steers.
inline constexpr SavedInt opt_assist_steer{"opt_assist_steer", 0};
/// 1: tilting left steers right. Default 0.
inline constexpr SavedInt opt_invert_tilt{"opt_invert_tilt", 0};
/// The language of every player-visible text, an index into LanguageSwitch::kLanguages:
/// 0 English (default), 1 German. Acts at once.
inline constexpr SavedInt opt_language{"opt_language", 0};
/// 1 once the first-run guide on level 1 was finished or skipped; 0 (default) shows it.
inline constexpr SavedInt opt_guide_done{"opt_guide_done", 0};
/// The renderer's quality preset, 0..5; -1 (the default) leaves it to the settings dialog's
/// shadows switch (preset 3 without, 4 with shadows).
inline constexpr SavedInt opt_quality{"opt_quality", -1};
/// The 3D view's share of the window's pixels in percent, 25..100. Default 100; the
/// --render-scale flag overrides it for one run.
inline constexpr SavedInt opt_render_scale{"opt_render_scale", 100};
/// 1: the window fills the screen. Default 0; F11 changes it for the session only.
inline constexpr SavedInt opt_fullscreen{"opt_fullscreen", 0};
/// 1: frames wait for the display. Default 1.
inline constexpr SavedInt opt_vsync{"opt_vsync", 1};
/// Steering button (and key) travel, 0.3..1 of full lock. Default 1.
inline constexpr SavedFloat opt_steer_sens_keys{"opt_steer_sens_keys", 1.0f};
/// The on-screen wheel's gain, 0.5..2 (full lock sooner above 1). Default 1.
inline constexpr SavedFloat opt_steer_sens_wheel{"opt_steer_sens_wheel", 1.0f};

/// "bind_" + action + "_key" / "_pad": the player's keyboard key (an engine::Key value) or
/// gamepad button (an engine::PadButton value) for a driving action. A missing key means the
/// action's default keys; KeyBindings owns the action names and the defaults.
[[nodiscard]] constexpr SavedInt bindKey(std::string_view action) {
    return SavedInt::joined("bind_", action, "_key");
}
[[nodiscard]] constexpr SavedInt bindPad(std::string_view action) {
    return SavedInt::joined("bind_", action, "_pad");
}

}  // namespace PrefKeys
