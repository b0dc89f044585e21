#pragma once

#include <functional>

namespace engine {

/// The player's settings the vehicle package uses, as the program keeps them.
struct VehicleSettings {
    bool automaticGear = false;    ///< false: the semi-automatic gear mode
    bool soundsOff = false;        ///< true silences every vehicle sound
    float tiltSensitivity = 0.0f;  ///< factor of gyro steering, >= 0
    bool reducedMotion = false;    ///< the chase camera follows rigidly: no lag, no swing round corners
};

/// Where the vehicle package reads the player's settings: at the moment of use, caching nothing,
/// from the source the program installs (the game reads its save data). Without a source every
/// setting has its default above, as a player who never chose one.
class VehiclePreferences {
public:
    using Source = std::function<VehicleSettings()>;

    /// Installs the source (an empty function: the defaults).
    static void setSource(Source source);
    /// The settings now.
    [[nodiscard]] static VehicleSettings current();
};

}  // namespace engine
