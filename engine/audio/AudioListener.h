#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

namespace engine {

/// The ears of the game. Class-wide, the master volume every source is multiplied by (1 at
/// start; the pause dialog sets 0 and resume 1). As a component (on the camera), it is where
/// sounds placed in the world are heard from: the most recently enabled one counts.
class AudioListener final : public Component {
public:
    static void describe(Fields<AudioListener>& /*fields*/) {}
    ~AudioListener() override;

    /// 0..1.
    [[nodiscard]] static float volume();
    /// Clamped to 0..1. Takes effect within one mixing buffer (about 10 ms).
    static void setVolume(float volume);
    /// The listener in use, or null when none is enabled (placed sounds are then heard flat).
    [[nodiscard]] static AudioListener* active();

private:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
