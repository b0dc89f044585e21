#pragma once

namespace engine {

/// The listener's master volume, class-wide: every source is multiplied by it. 1 at start;
/// the pause dialog sets 0 and resume 1.
class AudioListener {
public:
    /// 0..1.
    [[nodiscard]] static float volume();
    /// Clamped to 0..1. Takes effect within one mixing buffer (about 10 ms).
    static void setVolume(float volume);
};

}  // namespace engine
