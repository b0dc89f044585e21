#pragma once

namespace engine {

/// The master bus's peak limiter: whatever the voices sum to, the output stays within
/// ±threshold. It reacts within the frame a peak arrives (so it adds no latency), holds the
/// reduction for a moment, then lets the gain back up slowly, so that it never pumps at the
/// rate of the waveform and never steps audibly. A signal that stays below the threshold is
/// passed untouched, sample for sample. Runs on the audio thread: no allocation, no locks.
class Limiter {
public:
    /// Largest output level, 0..1 (0.98 is about -0.2 dBFS).
    static constexpr float kThreshold = 0.98f;
    /// How long a reduction is held after the last peak that needed it, seconds.
    static constexpr float kHoldSeconds = 0.02f;
    /// Time constant of the gain's recovery once the hold ends, seconds.
    static constexpr float kReleaseSeconds = 0.15f;

    explicit Limiter(int sampleRate = 44100);

    /// Limits `frames` interleaved stereo frames in place.
    void process(float* stereo, int frames);
    /// The gain applied to the last frame, 0..1 (1: not limiting).
    [[nodiscard]] float gain() const { return gain_; }

private:
    float gain_ = 1.0f;
    float reduction_ = 0.0f;  // 1 - gain, the state itself
    int holdLeft_ = 0;
    int holdFrames_;
    float release_;  // share of the distance to unity gain recovered per frame
};

}  // namespace engine
