/*
 * Keeps the saved volumes and the audio mix in step: keyOf picks the saved key and applyOne the
 * matching mixer control. set() writes both, while apply() replays the saved values through get(),
 * which corrects bad ones without rewriting the key.
 */
#include "game/menus/VolumeSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioBuses.h"
#include "game/saved/PrefKeys.h"

namespace {

const SavedFloat& keyOf(VolumeSettings::Volume which) {
    switch (which) {
        case VolumeSettings::Volume::Master:
            return PrefKeys::opt_volume_master;
        case VolumeSettings::Volume::Music:
            return PrefKeys::opt_volume_music;
        case VolumeSettings::Volume::Effects:
            break;
    }
    return PrefKeys::opt_volume_effects;
}

void applyOne(VolumeSettings::Volume which, float value) {
    switch (which) {
        case VolumeSettings::Volume::Master:
            engine::AudioBuses::setMaster(value);
            return;
        case VolumeSettings::Volume::Music:
            engine::AudioBuses::setVolume(engine::AudioBus::Music, value);
            return;
        case VolumeSettings::Volume::Effects:
            engine::AudioBuses::setVolume(engine::AudioBus::Effects, value);
            return;
    }
}

}  // namespace

float VolumeSettings::get(Volume which) {
    const SavedFloat& key = keyOf(which);
    const float v = key.value();
    // The finite test is needed because clamping does not catch a NaN, whose comparisons are all
    // false.
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : key.fallback();
}

void VolumeSettings::set(Volume which, float value) {
    // Infinity is dropped here too, not clamped to 1, and the saved volume stays.
    if (!std::isfinite(value)) return;
    value = std::clamp(value, 0.0f, 1.0f);
    keyOf(which).set(value);
    applyOne(which, value);
}

void VolumeSettings::apply() {
    for (const Volume v : {Volume::Master, Volume::Music, Volume::Effects}) applyOne(v, get(v));
}
