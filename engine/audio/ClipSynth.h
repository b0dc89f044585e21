#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

/// The game's own sounds, made by code (no recorded assets): each a lazy clip at the given rate,
/// whose samples are made on first use. Names: "click", "indicator", "horn", "door", "scream",
/// "engine" (a car's idle), "engine_idle" and "engine_load" (the bus's diesel at 800 rpm,
/// coasting and pulling), "engine_idle_high" and "engine_load_high" (the same at 1600 rpm), "gearshift",
/// "squeal" (tyres on a hard turn), "brakehiss" (air brakes letting go), "city" (a level's ambience),
/// "murmur" (passengers talking as they board), "radio1", "radio2", "radio3", "menu". Loops (the engines, the
/// squeal, the city and the tunes) end where they begin; "horn" sustains for four seconds, as long as a horn
/// is held.
class ClipSynth {
public:
    /// The built-in clip of that name, or null for a name it does not know.
    [[nodiscard]] static std::shared_ptr<const AudioClip> make(std::string_view name, int sampleRate = 44100);
    /// Every name make() knows.
    [[nodiscard]] static const std::vector<std::string_view>& names();
};

}  // namespace engine
