#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "engine/vehicle/VehiclePreferences.h"
#include "game/saved/PrefKeys.h"
#include "game/saved/VehicleSettingsSource.h"

namespace {

// The vehicle package sees the save data's gearbox, sound and tilt settings as they are at the
// moment it asks: only "transmission" 1 is automatic and only "sounds" 1 is silent.
TEST(VehicleSettingsSource, TheSavedSettingsReachTheVehiclesWhenTheyAsk) {
    engine::Prefs::openInMemory();
    game::installVehicleSettings();
    const engine::VehicleSettings fresh = engine::VehiclePreferences::current();
    EXPECT_FALSE(fresh.automaticGear);
    EXPECT_FALSE(fresh.soundsOff);
    // Nothing stored yet: the sensitivity the settings screen writes first, not one that steers
    // nothing.
    EXPECT_EQ(fresh.tiltSensitivity, 1.0f);

    struct Case {
        int transmission, sounds;
        float tiltsens;
        bool automatic, silent;
    };
    for (const Case c :
         {Case{1, 1, 0.5f, true, true}, Case{2, 0, 1.5f, false, false}, Case{0, 2, 1.0f, false, false}}) {
        PrefKeys::transmission.set(c.transmission);
        PrefKeys::sounds.set(c.sounds);
        PrefKeys::tiltsens.set(c.tiltsens);
        const engine::VehicleSettings s = engine::VehiclePreferences::current();
        EXPECT_EQ(s.automaticGear, c.automatic) << "transmission " << c.transmission;
        EXPECT_EQ(s.soundsOff, c.silent) << "sounds " << c.sounds;
        EXPECT_EQ(s.tiltSensitivity, c.tiltsens);
    }
}

}  // namespace
