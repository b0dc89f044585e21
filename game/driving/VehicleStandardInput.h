#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "game/driving/LaneAssist.h"

namespace engine {
class MobileController;
class VehicleController;
}  // namespace engine

class SteeringWheel;

/// The bus's input adapter: turns the HUD's pedal and steering values and the chosen control
/// scheme into the vehicle controller's steering, throttle, brake and handbrake, on every
/// physics step. Lives on every bus.
class VehicleStandardInput final : public engine::Component {
public:
    static void describe(engine::Fields<VehicleStandardInput>& fields);

    /// When true (the default for this game) the HUD is the only driver: the keyboard steering
    /// axis of desktop builds is not read. A build without the on-screen HUD sets it false.
    static bool handheld;

    /// The steering wheel's reading now, -1..1 (0 without a wheel).
    [[nodiscard]] float wheelValue() const;

    engine::VehicleController* target = nullptr;  // found on this object when enabled, if unset
    bool continuousForwardAndReverse = true;
    std::string steerAxis = "Horizontal";  // read only by builds without the HUD
    int resetVehicleKey = 13;              // key code; 13 is the return key
    bool m_doReset = false;
    float steerInput = 0.0f;      // -1 full left .. +1 full right
    float forwardInput = 0.0f;    // 0..1, the race pedal
    float reverseInput = 0.0f;    // 0..1, reversing or braking
    float handbrakeInput = 0.0f;  // 0 or 1
    SteeringWheel* steerWheel = nullptr;
    /// The vehicle package's on-screen controller whose gyro steering (accelerometer x × its
    /// gyroSensitivity × "tiltsens") the tilt scheme uses; without one, the raw accelerometer x.
    /// It should have no target of its own, so that only this adapter drives the bus.
    engine::MobileController* gyroInput = nullptr;
    /// The indicator the panel shows: -1 left, 0 none (or the hazard lights), 1 right. Assisted
    /// steering turns that way at the next junction.
    int indicator = 0;

    /// With "opt_assist_steer" on, the steering the lane keeping adds this step (-1..1), and 0
    /// where it cannot help; 0 with the option off.
    [[nodiscard]] float assistSteer() const { return assistSteer_; }

private:
    void onEnable() override;
    void onUpdate() override;
    void onFixedUpdate() override;
    [[nodiscard]] float tiltReading() const;
    /// Adds assisted steering to `steer` and keeps `throttle` and `brake` to the speed the lane
    /// ahead allows; leaves them as they are when the option is off or no lane is found.
    void assist(float& steer, float& throttle, float& brake);

    game::LaneAssist laneAssist_;
    float assistSteer_ = 0.0f;
};
