/*
 * Keeps the global listener volume and the list of enabled listeners. The list is in order of
 * enabling and does not own its entries; active() takes the last one, so disabling the current
 * listener hands the role back to the one enabled before it.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

namespace {
// Read by the mixer on the audio thread.
std::atomic<float>& listenerVolume() {
    static std::atomic<float> v{1.0f};
    return v;
}
std::vector<AudioListener*>& enabledListeners() {
    static std::vector<AudioListener*> l;
    return l;
}
}  // namespace

// Makes sure no dangling pointer remains in the list; erasing does nothing if onDisable() already
// removed it.
AudioListener::~AudioListener() { std::erase(enabledListeners(), this); }

float AudioListener::volume() { return listenerVolume().load(std::memory_order_relaxed); }

void AudioListener::setVolume(float volume) {
    listenerVolume().store(math::clamp01(volume), std::memory_order_relaxed);
}

AudioListener* AudioListener::active() {
    const auto& l = enabledListeners();
    return l.empty() ? nullptr : l.back();
}

void AudioListener::onEnable() { enabledListeners().push_back(this); }
void AudioListener::onDisable() { std::erase(enabledListeners(), this); }

}  // namespace engine
