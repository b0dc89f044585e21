/*
 * Holds the master and bus volumes in three atomics that setters write and getters read without a
 * lock. Relaxed ordering is enough because each volume stands alone and announces no other data.
 */
#include "engine/audio/AudioBuses.h"

#include <atomic>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

namespace {
// [0] master, then one per bus in the enum's order.
std::atomic<float>* volumes() {
    static std::atomic<float> v[3] = {1.0f, 1.0f, 1.0f};
    return v;
}
// Music gives index 2, any other value index 1.
std::atomic<float>& slot(AudioBus bus) { return volumes()[1 + static_cast<int>(bus == AudioBus::Music)]; }
void store(std::atomic<float>& to, float volume) {
    // Infinity is ignored along with NaN, rather than clamped.
    if (std::isfinite(volume)) to.store(math::clamp01(volume), std::memory_order_relaxed);
}
}  // namespace

float AudioBuses::master() { return volumes()[0].load(std::memory_order_relaxed); }
void AudioBuses::setMaster(float volume) { store(volumes()[0], volume); }
float AudioBuses::volume(AudioBus bus) { return slot(bus).load(std::memory_order_relaxed); }
void AudioBuses::setVolume(AudioBus bus, float volume) { store(slot(bus), volume); }

void AudioBuses::reset() {
    for (int i = 0; i < 3; ++i) volumes()[i].store(1.0f, std::memory_order_relaxed);
}

}  // namespace engine
