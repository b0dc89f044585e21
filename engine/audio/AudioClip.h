#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// A sound in memory: float samples in -1..1, mono or stereo interleaved, at `sampleRate` Hz.
/// Immutable once made; sources share it.
class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] int sampleRate() const { return sampleRate_; }
    /// 1 or 2.
    [[nodiscard]] int channels() const { return channels_; }
    /// Sample frames (one sample per channel each).
    [[nodiscard]] size_t frames() const { return samples_.size() / static_cast<size_t>(channels_); }
    /// Length in seconds.
    [[nodiscard]] float length() const { return static_cast<float>(frames()) / static_cast<float>(sampleRate_); }
    [[nodiscard]] const std::vector<float>& samples() const { return samples_; }
    /// Sample of `channel` (0 or 1; mono clips answer both) at `frame`.
    [[nodiscard]] float at(size_t frame, int channel) const {
        return samples_[frame * static_cast<size_t>(channels_) + static_cast<size_t>(channels_ == 2 ? channel : 0)];
    }

    /// Reads a WAV file (any PCM or float layout SDL reads), converted to float at `sampleRate`,
    /// mono or stereo. Empty, with the reason in `error`, when it cannot be read.
    [[nodiscard]] static std::shared_ptr<const AudioClip> loadWav(const std::string& path, std::string name,
                                                                  int sampleRate, std::string& error);

private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<float> samples_;
};

}  // namespace engine
