#include "engine/vehicle/VehiclePreferences.h"

#include "engine/prefs/Prefs.h"

namespace engine {
namespace {
VehiclePreferences::IntReader& ints() {
    static VehiclePreferences::IntReader r;
    return r;
}
VehiclePreferences::FloatReader& floats() {
    static VehiclePreferences::FloatReader r;
    return r;
}
}  // namespace

void VehiclePreferences::setReaders(IntReader i, FloatReader f) {
    ints() = std::move(i);
    floats() = std::move(f);
}

// Without an installed reader the package reads the game's preference store, as the shipped
// game needs; a closed store reads 0.
int VehiclePreferences::getInt(const std::string& key) {
    if (ints()) return ints()(key);
    return Prefs::isOpen() ? Prefs::getInt(key) : 0;
}

float VehiclePreferences::getFloat(const std::string& key) {
    if (floats()) return floats()(key);
    return Prefs::isOpen() ? Prefs::getFloat(key) : 0.0f;
}

}  // namespace engine
