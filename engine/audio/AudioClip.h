#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// A sound in memory: float samples in -1..1, mono or stereo interleaved, at `sampleRate` Hz.
/// Immutable once made; sources share it. A clip may be made lazily: its length is known at
/// once, its samples only when first asked for (prepare, samples), so that a mixer nobody
/// listens to never pays for making them.
class AudioClip {
public:
    /// Makes the samples of a lazy clip (interleaved, `channels` per frame).
    using Generator = std::function<std::vector<float>()>;

    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);
    /// A lazy clip of `frames` frames; `generate` runs once, on the first prepare(). What it
    /// returns is cut or padded with silence to that length.
    AudioClip(std::string name, int sampleRate, int channels, size_t frames, Generator generate);

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] int sampleRate() const { return sampleRate_; }
    /// 1 or 2.
    [[nodiscard]] int channels() const { return channels_; }
    /// Sample frames (one sample per channel each); known without making the samples.
    [[nodiscard]] size_t frames() const { return frames_; }
    /// Length in seconds.
    [[nodiscard]] float length() const {
        return static_cast<float>(frames()) / static_cast<float>(sampleRate_);
    }
    /// The samples, made first if the clip is lazy (main thread).
    [[nodiscard]] const std::vector<float>& samples() const {
        prepare();
        return samples_;
    }
    /// Makes the samples of a lazy clip if they are not made yet; nothing otherwise. Safe to call
    /// from several threads, but it may take milliseconds: never from the audio thread.
    void prepare() const;
    /// Whether the samples exist (always for a clip made from samples). The mixer reads only
    /// clips that are ready.
    [[nodiscard]] bool ready() const { return ready_.load(std::memory_order_acquire); }
    /// Sample of `channel` (0 or 1; mono clips answer both) at `frame`. Only on a ready clip.
    [[nodiscard]] float at(size_t frame, int channel) const {
        return samples_[frame * static_cast<size_t>(channels_) +
                        static_cast<size_t>(channels_ == 2 ? channel : 0)];
    }

    /// Reads a WAV file (any PCM or float layout SDL reads), converted to float at `sampleRate`,
    /// mono or stereo. Empty, with the reason in `error`, when it cannot be read.
    [[nodiscard]] static std::shared_ptr<const AudioClip> loadWav(const std::string& path, std::string name,
                                                                  int sampleRate, std::string& error);

private:
    std::string name_;
    int sampleRate_;
    int channels_;
    size_t frames_;
    mutable std::vector<float> samples_;
    mutable Generator generate_;
    mutable std::once_flag made_;
    mutable std::atomic<bool> ready_{false};
};

}  // namespace engine
