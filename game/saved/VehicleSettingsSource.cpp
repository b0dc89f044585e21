#include "game/saved/VehicleSettingsSource.h"

#include "engine/vehicle/VehiclePreferences.h"
#include "game/saved/PrefKeys.h"

namespace game {

void installVehicleSettings() {
    engine::VehiclePreferences::setSource([] {
        return engine::VehicleSettings{
            .automaticGear = PrefKeys::transmission.get() == 1,
            .soundsOff = PrefKeys::sounds.get() == 1,
            // Unset until the settings screen is first opened: the default it writes there, not
            // a tilt that steers nothing.
            .tiltSensitivity = PrefKeys::tiltsens.exists() ? PrefKeys::tiltsens.get() : 1.0f,
            .reducedMotion = PrefKeys::opt_reduced_motion.get() == 1};
    });
}

}  // namespace game
