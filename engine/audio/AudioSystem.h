#pragma once

#include <memory>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/core/Engine.h"

namespace engine {

/// How the AudioSystem makes its sound.
struct AudioSystemDef {
    /// Open an SDL audio device (the window's game). With false, or when no device opens, the
    /// mixer is run by the frame clock into nothing, so sounds still start, play out and end
    /// in step with game frames (tests, headless runs).
    bool openDevice = true;
    int sampleRate = 44100;
    /// Device buffer in frames (latency): 512 at 44100 Hz is about 12 ms.
    int bufferFrames = 512;
};

/// Owns the mixer and the audio device. Every AudioSource plays through the running one.
/// Failing to open a device is never fatal: one log line, then the frame-clocked mixer. Sounds
/// are made only for a mixer somebody hears: never without a device nor on SDL's dummy driver,
/// and on a worker thread with a real one (see Mixer::setPrepareInBackground).
class AudioSystem final : public Subsystem {
public:
    explicit AudioSystem(AudioSystemDef def = {});
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// The running system's mixer, or null when there is no AudioSystem.
    [[nodiscard]] static Mixer* mixer();
    [[nodiscard]] static AudioSystem* current();
    /// Changes whenever an AudioSystem is made or goes away, so a source can tell that the
    /// mixer it registered with is gone.
    [[nodiscard]] static std::uint64_t generation();

    /// Whether a real device is open (false: the frame clock drives the mixer).
    [[nodiscard]] bool deviceOpen() const { return device_ != 0; }
    /// Runs the frame-clocked mixer for this frame's real time (step 7).
    void endFrame() override;

    [[nodiscard]] Mixer& ownMixer() { return mixer_; }

private:
    static void callback(void* self, unsigned char* stream, int bytes);

    Mixer mixer_;
    std::uint32_t device_ = 0;
    bool sdlAudioInit_ = false;
    double pendingFrames_ = 0;
};

}  // namespace engine
