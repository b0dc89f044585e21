/*
 * Collects what the on-screen widgets report and hands it to the vehicle once per frame. The
 * pressed, released and wheel operations only store state, so a change reaches the vehicle at the
 * next onUpdate, which picks the steering source by the shared mode and then calls setInputs on
 * the target.
 */
#include "engine/vehicle/MobileController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehiclePreferences.h"

namespace engine {
namespace {
// One value for all instances: changing it switches the steering of every controller at its next
// update.
MobileControllerMode gMode = MobileControllerMode::TouchScreen;
}

void MobileController::describe(Fields<MobileController>& f) {
    f.field("target", &MobileController::target)
        .field("gyroSensitivity", &MobileController::gyroSensitivity)
        .call("gasPressed", &MobileController::gasPressed)
        .call("gasReleased", &MobileController::gasReleased)
        .call("brakePressed", &MobileController::brakePressed)
        .call("brakeReleased", &MobileController::brakeReleased)
        .call("reversePressed", &MobileController::reversePressed)
        .call("reverseReleased", &MobileController::reverseReleased)
        .call("handbrakePressed", &MobileController::handbrakePressed)
        .call("handbrakeReleased", &MobileController::handbrakeReleased)
        .call("leftPressed", &MobileController::leftPressed)
        .call("leftReleased", &MobileController::leftReleased)
        .call("rightPressed", &MobileController::rightPressed)
        .call("rightReleased", &MobileController::rightReleased)
        .call("setWheel", &MobileController::setWheel);
}

MobileControllerMode MobileController::mode() { return gMode; }
void MobileController::setMode(MobileControllerMode m) { gMode = m; }

void MobileController::setWheel(float value) {
    // The finite test comes first because std::clamp lets NaN through.
    wheel_ = std::clamp(std::isfinite(value) ? value : 0.0f, -1.0f, 1.0f);
}

void MobileController::onEnable() {
    if (!target) target = getComponent<VehicleController>();
}

void MobileController::onUpdate() {
    switch (gMode) {
        case MobileControllerMode::Gyro:
            steer_ =
                Input::accelerometer().x * gyroSensitivity * VehiclePreferences::current().tiltSensitivity;
            break;
        case MobileControllerMode::SteeringWheel:
            steer_ = wheel_;
            break;
        case MobileControllerMode::TouchScreen:
            // Holding both buttons cancels out to 0.
            steer_ = (right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f);
            break;
    }
    steer_ = std::clamp(std::isfinite(steer_) ? steer_ : 0.0f, -1.0f, 1.0f);
    if (!target) return;
    // Gas wins when gas and reverse are both held; a negative throttle asks the vehicle to go
    // backwards.
    const float throttle = gas_ ? 1.0f : (reverse_ ? -1.0f : 0.0f);
    target->setInputs(steer_, throttle, brake_ ? 1.0f : 0.0f, handbrake_ ? 1.0f : 0.0f);
}

}  // namespace engine
