#include "engine/audio/AudioSystem.h"

#include <SDL.h>

#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
AudioSystem*& currentSystem() {
    static AudioSystem* s = nullptr;
    return s;
}
std::uint64_t& generationCounter() {
    static std::uint64_t g = 0;
    return g;
}
}  // namespace

AudioSystem::AudioSystem(AudioSystemDef def) : mixer_(def.sampleRate) {
    currentSystem() = this;
    ++generationCounter();
    // Until a device opens nobody hears the mixer: clips are timed, never made.
    mixer_.setListening(false);
    if (!def.openDevice) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::write(std::string("Audio is off: ") + SDL_GetError());
        return;
    }
    sdlAudioInit_ = true;
    SDL_AudioSpec want{};
    want.freq = def.sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(def.bufferFrames);
    want.callback = &AudioSystem::callback;
    want.userdata = this;
    SDL_AudioSpec got{};
    // Insist on our format and rate: SDL converts if the hardware wants another.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (device_ == 0) {
        Log::write(std::string("Audio is off: ") + SDL_GetError());
        return;
    }
    // SDL's dummy driver plays into nothing: nobody hears it, so nothing is made for it.
    const char* driver = SDL_GetCurrentAudioDriver();
    mixer_.setListening(!(driver && std::string_view(driver) == "dummy"));
    // Sounds are made on a worker, so that starting one never holds up a frame.
    mixer_.setPrepareInBackground(true);
    SDL_PauseAudioDevice(device_, 0);
}

AudioSystem::~AudioSystem() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (sdlAudioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (currentSystem() == this) currentSystem() = nullptr;
    ++generationCounter();
}

std::uint64_t AudioSystem::generation() { return generationCounter(); }

Mixer* AudioSystem::mixer() {
    AudioSystem* s = currentSystem();
    return s ? &s->mixer_ : nullptr;
}

AudioSystem* AudioSystem::current() { return currentSystem(); }

void AudioSystem::callback(void* self, unsigned char* stream, int bytes) {
    auto* system = static_cast<AudioSystem*>(self);
    system->mixer_.mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

void AudioSystem::endFrame() {
    mixer_.setHeld(Time::suspended());  // the game's sound stands still with its clock
    if (device_ != 0) return;
    pendingFrames_ += static_cast<double>(Time::unscaledDeltaTime()) * mixer_.sampleRate();
    const int frames = static_cast<int>(std::floor(pendingFrames_));
    if (frames <= 0) return;
    pendingFrames_ -= frames;
    // Nobody hears these frames: move the voices on without making samples.
    mixer_.advance(frames);
}

}  // namespace engine
