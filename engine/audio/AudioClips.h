#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

/// Audio clips by resource name, class-wide. A name is looked up, in order, among clips added
/// in code, then as NAME.wav in the sound folders (the game's content/sounds), then among the
/// sounds ClipSynth makes. Each is made once and kept. Clips are at the mixer's rate, 44100 Hz.
class AudioClips {
public:
    static constexpr int kSampleRate = 44100;

    /// The clip of that name; null (and one log line per name) when there is none.
    [[nodiscard]] static std::shared_ptr<const AudioClip> get(std::string_view name);
    /// Whether get() would find it (without loading anything).
    [[nodiscard]] static bool exists(std::string_view name);
    /// Adds or replaces a clip.
    static void add(std::string name, std::shared_ptr<const AudioClip> clip);
    /// Adds a folder searched for NAME.wav (before those added earlier).
    static void addFolder(std::string folder);
    /// Forgets every clip made so far and every folder (tests).
    static void reset();
};

}  // namespace engine
