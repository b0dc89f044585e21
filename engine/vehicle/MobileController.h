#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

namespace engine {

class VehicleController;

/// How the package's on-screen controls steer: buttons, tilting the device, or a wheel.
enum class MobileControllerMode : std::uint8_t { TouchScreen, Gyro, SteeringWheel };

/// The package's on-screen controls for one vehicle: pedal and steering buttons (bind widgets to
/// its operations), tilt steering, or a steering wheel widget's value. Every frame it hands the
/// target vehicle steering, throttle, brake and handbrake. The mode is class-wide, shared by all
/// of them. In gyro mode the steering is the accelerometer's x (g) × gyroSensitivity × the
/// player's tilt sensitivity (VehiclePreferences), clamped to -1..1.
class MobileController final : public Component {
public:
    static void describe(Fields<MobileController>& f);

    [[nodiscard]] static MobileControllerMode mode();
    static void setMode(MobileControllerMode m);

    void gasPressed() { gas_ = true; }
    void gasReleased() { gas_ = false; }
    void brakePressed() { brake_ = true; }
    void brakeReleased() { brake_ = false; }
    void reversePressed() { reverse_ = true; }
    void reverseReleased() { reverse_ = false; }
    void handbrakePressed() { handbrake_ = true; }
    void handbrakeReleased() { handbrake_ = false; }
    void leftPressed() { left_ = true; }
    void leftReleased() { left_ = false; }
    void rightPressed() { right_ = true; }
    void rightReleased() { right_ = false; }
    /// The steering wheel widget's value, -1..1 (steering-wheel mode).
    void setWheel(float value);

    /// The steering this frame, -1..1.
    [[nodiscard]] float steerInput() const { return steer_; }

    VehicleController* target = nullptr;  ///< the vehicle; the one on this object when unset
    float gyroSensitivity = 1.0f;         ///< the package's own tilt factor

protected:
    void onEnable() override;
    void onUpdate() override;

private:
    float steer_ = 0.0f;
    float wheel_ = 0.0f;
    bool gas_ = false, brake_ = false, reverse_ = false, handbrake_ = false, left_ = false, right_ = false;
};

}  // namespace engine
