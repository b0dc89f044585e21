#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBuses.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipPreparer.h"
#include "engine/audio/Limiter.h"

namespace engine {

/// Our software mixer: voices (a source's own clip, and any number of overlapping one-shots)
/// resampled by pitch with linear interpolation, scaled by their source's volume, the listener
/// volume and the player's volumes (AudioBuses: master, and the bus the source plays through), summed into
/// stereo float and kept within -1..1 by a limiter on the master bus (see Limiter). A change of volume,
/// placement, pitch or listener volume glides over one mixing buffer rather than stepping, so that a value
/// set every frame makes no zipper noise. mix() runs on the audio device's thread (or from the frame clock
/// with no device) and never allocates; every other call is the main thread's. All calls are thread-safe.
class Mixer {
public:
    using SourceId = std::uint32_t;

    /// Output rate in Hz (44100 unless a device asks for another).
    explicit Mixer(int sampleRate = 44100);

    [[nodiscard]] int sampleRate() const { return sampleRate_; }

    /// Whether anybody hears this mixer (true unless told otherwise). While it listens, play()
    /// and playOneShot() make a lazy clip's samples before it starts; while it does not (no
    /// device: headless runs, tests), clips are only timed and never made.
    void setListening(bool on) { listening_ = on; }
    [[nodiscard]] bool listening() const { return listening_; }
    /// While held (game time is suspended behind a full-screen advert), the mix is silent: every
    /// voice glides to nothing within one buffer and back when released, and plays on unheard
    /// meanwhile. Any thread.
    void setHeld(bool held) { held_.store(held, std::memory_order_relaxed); }
    [[nodiscard]] bool held() const { return held_.load(std::memory_order_relaxed); }
    /// With true (a real device), a lazy clip that a listening mixer plays is made on a worker
    /// thread instead of in play(): its voice waits silent at its start until the samples exist,
    /// then fades in over kFadeFrames. One-shots up to kShortClipSeconds long are still made at
    /// once, so that a click is heard on the press. Off unless set (tests hear what they play).
    void setPrepareInBackground(bool on) { background_ = on; }
    /// Waits until every clip handed to the worker is made (tests, benchmarks).
    void finishPreparing() { preparer_.finish(); }
    /// One-shots this short, seconds, are made at once even with background preparation.
    static constexpr float kShortClipSeconds = 0.5f;

    /// A new source with volume 1 and pitch 1.
    [[nodiscard]] SourceId addSource();
    /// Removes a source and silences its voices.
    void removeSource(SourceId id);
    /// Volume 0..1 and pitch 0..3 (1 plays at the clip's own speed), applied to playing voices
    /// at once.
    void setSource(SourceId id, float volume, float pitch);
    /// Where the source sits for the listener: distance gain 0..1 and balance -1 (left) .. 1
    /// (right); 1 and 0 for sounds that are not placed in the world.
    void setPlacement(SourceId id, float gain, float pan);
    /// The bus the source plays through (Effects for a new source); applies to playing voices.
    void setBus(SourceId id, AudioBus bus);

    /// Voices that stop fade out over this many frames (3 ms at 44100 Hz) instead of clicking.
    static constexpr int kFadeFrames = 132;

    /// Starts `clip` as the source's own voice, replacing the previous one: from its beginning,
    /// or `startFrame` frames into it (wrapped for a loop).
    void play(SourceId id, std::shared_ptr<const AudioClip> clip, bool loop, double startFrame = 0.0);
    /// Ends the source's own voice; its one-shots play out.
    void stop(SourceId id);
    /// Ends every voice of the source, one-shots included.
    void stopAll(SourceId id);
    /// Adds a one-shot of `clip` at `volumeScale` (0..∞, usually 0..1) on the source; it neither
    /// replaces nor stops anything.
    void playOneShot(SourceId id, std::shared_ptr<const AudioClip> clip, float volumeScale);
    /// Whether the source's own voice is playing.
    [[nodiscard]] bool isPlaying(SourceId id) const;
    /// Number of the source's voices playing (its own and one-shots), not counting those fading
    /// out after a stop.
    [[nodiscard]] int voiceCount(SourceId id) const;
    /// Voices playing in all.
    [[nodiscard]] int voiceCount() const;
    /// Number of the source's voices (its own and one-shots, not fading out) playing `clip`.
    [[nodiscard]] int voiceCount(SourceId id, const AudioClip& clip) const;

    /// Moves every voice on by `frames` frames as mix() would, without making the samples:
    /// for a mixer nobody listens to (no device), so sounds still start, play out and end on time.
    void advance(int frames);
    /// Mixes `frames` stereo frames into `out` (2 × frames floats, overwritten) and advances
    /// every voice by that much.
    void mix(float* out, int frames);

private:
    struct Source {
        float volume = 1.0f;
        float pitch = 1.0f;
        float gain = 1.0f;
        float pan = 0.0f;
        AudioBus bus = AudioBus::Effects;
    };
    struct Voice {
        SourceId source;
        std::shared_ptr<const AudioClip> clip;
        double position = 0;  // frames into the clip
        bool loop = false;
        bool oneShot = false;
        float volumeScale = 1.0f;
        int fadeLeft = -1;                  // frames of fade-out left; -1 while not stopping
        float applied[2] = {-1.0f, -1.0f};  // gain per side reached at the end of the last buffer
        double appliedStep = -1.0;          // resampling step likewise; negative before the first
        int fadeIn = 0;                     // frames of fade-in left, for a voice whose samples came late
        bool waiting = false;               // started before its samples were made, on the worker
    };
    void fadeOut(SourceId id, bool oneShotsToo);
    void mixVoice(Voice& v, const Source& s, const float* busGain, float* out, int frames);
    /// Makes a lazy clip before it plays, at once or on the worker.
    void prepareToPlay(const std::shared_ptr<const AudioClip>& clip, bool oneShot);

    int sampleRate_;
    mutable std::mutex mutex_;
    std::unordered_map<SourceId, Source> sources_;
    std::vector<Voice> voices_;
    SourceId nextId_ = 1;
    Limiter limiter_;
    std::atomic<bool> held_{false};
    bool listening_ = true;
    bool background_ = false;
    ClipPreparer preparer_;
};

}  // namespace engine
