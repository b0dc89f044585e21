#include "engine/vehicle/VehiclePreferences.h"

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

int VehiclePreferences::getInt(const std::string& key) { return ints() ? ints()(key) : 0; }

float VehiclePreferences::getFloat(const std::string& key) { return floats() ? floats()(key) : 0.0f; }

}  // namespace engine
