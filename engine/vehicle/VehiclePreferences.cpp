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

int VehiclePreferences::getInt(const std::string& key) { return ints() ? ints()(key) : Prefs::getInt(key); }

float VehiclePreferences::getFloat(const std::string& key) { return floats() ? floats()(key) : Prefs::getFloat(key); }

}  // namespace engine
