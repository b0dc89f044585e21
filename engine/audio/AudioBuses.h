#pragma once

#include <cstdint>

namespace engine {

/// The mix's buses. Every source plays through one of them; their volumes are the player's.
enum class AudioBus : std::uint8_t {
    Effects,  ///< everything that is not music: engines, tyres, clicks, the horn, the city
    Music,    ///< the menu tunes and the radio
};

/// The player's volumes, class-wide: a master volume over everything and one volume per bus,
/// each 0..1 (1 at start). They multiply with a source's own volume and the listener volume (the
/// pause's gate), and any mixer applies a change within one mixing buffer, gliding rather than
/// stepping. Set from the main thread, read by the mixer on the audio thread.
class AudioBuses {
public:
    /// 0..1.
    [[nodiscard]] static float master();
    /// Clamped to 0..1; anything not a number leaves the volume as it is.
    static void setMaster(float volume);
    /// 0..1.
    [[nodiscard]] static float volume(AudioBus bus);
    /// Clamped to 0..1; anything not a number leaves the volume as it is.
    static void setVolume(AudioBus bus, float volume);
    /// Master and both buses back to 1.
    static void reset();
};

}  // namespace engine
