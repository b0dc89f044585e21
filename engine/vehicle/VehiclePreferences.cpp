/*
 * Holds one program-wide settings source and calls it afresh on each read.
 */
#include "engine/vehicle/VehiclePreferences.h"

#include <utility>

namespace engine {
namespace {
VehiclePreferences::Source& source() {
    // Built on first call, so setSource() works even during static initialisation.
    static VehiclePreferences::Source s;
    return s;
}
}  // namespace

void VehiclePreferences::setSource(Source s) { source() = std::move(s); }

VehicleSettings VehiclePreferences::current() { return source() ? source()() : VehicleSettings{}; }

}  // namespace engine
