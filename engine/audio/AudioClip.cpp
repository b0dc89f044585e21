/*
 * Builds clips from ready samples, from a generator run on demand, or from a WAV file converted
 * through SDL. ready_ is the hand-over point between threads: it is stored with release order
 * after samples_ is complete, and ready() loads it with acquire order, so a thread that sees true
 * also sees the finished samples.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate > 0 ? sampleRate : 44100),
      channels_(channels == 2 ? 2 : 1),
      frames_(0),
      samples_(std::move(samples)) {
    // Drops an incomplete last frame, so that at() stays in range for all frames: 7 stereo samples
    // become 6, which is 3 frames.
    samples_.resize(samples_.size() - samples_.size() % static_cast<size_t>(channels_));
    frames_ = samples_.size() / static_cast<size_t>(channels_);
    ready_.store(true, std::memory_order_release);
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, size_t frames, Generator generate)
    : name_(std::move(name)),
      sampleRate_(sampleRate > 0 ? sampleRate : 44100),
      channels_(channels == 2 ? 2 : 1),
      frames_(frames),
      generate_(std::move(generate)) {
    // Without a generator the clip is silence and ready at once, so prepare() returns early and
    // does not call an empty function.
    if (!generate_) {
        samples_.assign(frames_ * static_cast<size_t>(channels_), 0.0f);
        ready_.store(true, std::memory_order_release);
    }
}

void AudioClip::prepare() const {
    if (ready()) return;
    // Threads arriving together wait here while one makes the samples. Clearing the generator
    // frees whatever it captured; ready_ must come last.
    std::call_once(made_, [this] {
        samples_ = generate_();
        samples_.resize(frames_ * static_cast<size_t>(channels_), 0.0f);
        generate_ = nullptr;
        ready_.store(true, std::memory_order_release);
    });
}

std::shared_ptr<const AudioClip> AudioClip::loadWav(const std::string& path, std::string name, int sampleRate,
                                                    std::string& error) {
    SDL_AudioSpec format{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &format, &buffer, &length)) {
        error = SDL_GetError();
        return nullptr;
    }
    const Uint8 channels = format.channels >= 2 ? 2 : 1;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_F32SYS, channels,
                          sampleRate) < 0) {
        error = SDL_GetError();
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    // SDL converts in place, so the buffer must hold the largest intermediate size, len_mult times
    // the input. 16-bit samples, for one, double in bytes as floats.
    std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // When no conversion is needed the loaded bytes are already floats at the wanted rate, and
    // len_cvt is not used.
    const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
    std::vector<float> samples(bytes / sizeof(float));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    return std::make_shared<const AudioClip>(std::move(name), sampleRate, channels, std::move(samples));
}

}  // namespace engine
