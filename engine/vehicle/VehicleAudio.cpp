/*
 * Keeps one shared factory and builds each vehicle's audio with it, falling back to the silent
 * base class when the factory is empty or returns null.
 */
#include "engine/vehicle/VehicleAudio.h"

namespace engine {
namespace {
VehicleAudio::Factory& factory() {
    static VehicleAudio::Factory f;
    return f;
}
}  // namespace

void VehicleAudio::setFactory(Factory f) { factory() = std::move(f); }

std::unique_ptr<VehicleAudio> VehicleAudio::make(VehicleController& vehicle) {
    if (factory())
        if (auto a = factory()(vehicle)) return a;
    return std::make_unique<VehicleAudio>();
}

}  // namespace engine
