#include "engine/audio/AudioListener.h"

#include <atomic>

#include "engine/core/Math.h"

namespace engine {

namespace {
// Read by the mixer on the audio thread.
std::atomic<float>& listenerVolume() {
    static std::atomic<float> v{1.0f};
    return v;
}
}  // namespace

float AudioListener::volume() { return listenerVolume().load(std::memory_order_relaxed); }

void AudioListener::setVolume(float volume) {
    listenerVolume().store(math::clamp01(volume), std::memory_order_relaxed);
}

}  // namespace engine
