#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/vehicle/VehicleAudio.h"

namespace engine {

class Rigidbody;
namespace detail {
class VehicleRig;
}

/// The unit speed() reports in.
enum class SpeedUnit : std::uint8_t { KilometresPerHour, MilesPerHour };

/// Drives a vehicle on a ray-cast wheel rig: the Rigidbody on the same object is the chassis
/// (its origin the centre of mass), four wheels hang below it on springs. Inputs are set by a
/// controller at any time and used on every physics step; readings are those of the last step.
///
/// Gearbox: forward gears shift by engine speed; reverse is one gear. A change of direction
/// happens only once the vehicle has (nearly) stopped; until then a pedal asking for the other
/// direction brakes. With the semi-automatic mode on (at wake-up when the player's settings
/// have no automatic gearbox) the driver's selection alone decides the direction: a negative
/// throttle selects reverse, a positive one drive, and the brake only ever brakes. With it off
/// (automatic) holding the brake at a standstill also engages reverse and then drives backwards.
///
/// Resistance: air drag (0.5 × 1.2 kg/m³ × dragArea × v²) and rolling resistance
/// (rollingResistance × weight), so the top speed is where the engine runs out of force, capped
/// by maxSpeed.
class VehicleController final : public Component {
public:
    static void describe(Fields<VehicleController>& f);

    VehicleController();
    ~VehicleController() override;

    // ---- inputs
    /// -1 full left .. +1 full right.
    void setSteering(float steer);
    /// -1..1; negative drives backwards.
    void setThrottle(float throttle);
    /// 0..1, the service brake.
    void setBrake(float brake);
    /// 0..1, locks the rear wheels.
    void setHandbrake(float handbrake);
    void setInputs(float steer, float throttle, float brake, float handbrake);
    [[nodiscard]] float steering() const { return steerInput_; }
    /// The front wheels' angle now, degrees, positive to the right: what a driver sees the
    /// wheels do (they follow the steering at steerSpeed).
    [[nodiscard]] float steerAngle() const { return steerAngle_; }
    [[nodiscard]] float throttle() const { return throttleInput_; }
    [[nodiscard]] float brake() const { return brakeInput_; }
    [[nodiscard]] float handbrake() const { return handbrakeInput_; }
    /// Puts the vehicle back on its wheels where it is: upright, half a metre up, same heading,
    /// at rest.
    void resetVehicle();

    // ---- readings
    /// Metres per second along the vehicle's forward axis; negative when rolling backwards.
    [[nodiscard]] float forwardSpeed() const { return forwardSpeed_; }
    /// Speed (unsigned) in km/h, or in mph when speedUnit is miles.
    [[nodiscard]] float speed() const;
    /// Speed (unsigned) in km/h whatever the unit.
    [[nodiscard]] float speedKmh() const;
    [[nodiscard]] SpeedUnit speedUnit() const { return speedUnit_; }
    void setSpeedUnit(SpeedUnit u) { speedUnit_ = u; }
    /// Engine speed, revolutions per minute (idle .. maxEngineRPM).
    [[nodiscard]] float engineRPM() const { return engineRpm_; }
    /// -1 reverse, 1.. the forward gears.
    [[nodiscard]] int currentGear() const { return gear_; }
    /// The selected direction: 1 drive, -1 reverse.
    [[nodiscard]] int direction() const { return direction_; }
    [[nodiscard]] bool semiAutomatic() const { return semiAutomaticGear; }
    void setSemiAutomatic(bool on) { semiAutomaticGear = on; }
    /// How much wheel `i` (0 FL, 1 FR, 2 RL, 3 RR) slides, 0..1.
    [[nodiscard]] float wheelSkid(int i) const;
    /// Whether wheel `i` touches the ground.
    [[nodiscard]] bool wheelGrounded(int i) const;
    [[nodiscard]] Rigidbody* body() const { return body_; }
    /// The vehicle's sounds (never null after wake-up).
    [[nodiscard]] VehicleAudio* audio() const { return audio_.get(); }

    // ---- tuning (designer fields)
    float mass = 12000.0f;        ///< kg, given to the Rigidbody at wake-up
    float engineTorque = 900.0f;  ///< N·m at its peak
    float minEngineRPM = 650.0f;  ///< idle
    float maxEngineRPM = 2300.0f;
    float shiftUpRPM = 1900.0f;
    float shiftDownRPM = 1000.0f;
    float shiftTime = 0.4f;  ///< s without drive while changing gear
    std::vector<float> gearRatios{3.4f, 2.1f, 1.45f, 1.05f, 0.8f};
    float reverseGearRatio = 3.4f;
    float finalDriveRatio = 4.9f;
    float maxSpeed = 80.0f;              ///< km/h, forward
    float maxReverseSpeed = 20.0f;       ///< km/h
    float maxSteerAngle = 35.0f;         ///< degrees at the front wheels, at a standstill
    float highSpeedSteerFactor = 0.45f;  ///< share of maxSteerAngle left at maxSpeed
    float steerSpeed = 70.0f;            ///< degrees per second the wheels turn
    float brakeForce = 60000.0f;         ///< N, all wheels together at full brake
    float handbrakeForce = 50000.0f;     ///< N, rear wheels
    float dragArea = 6.0f;               ///< m², drag coefficient × frontal area
    float rollingResistance = 0.01f;     ///< share of the weight
    float wheelRadius = 0.5f;            ///< m
    float wheelFriction = 1.1f;          ///< tyre grip, share of the load
    float suspensionStiffness = 25.0f;   ///< N/m per kg of the vehicle
    float suspensionDamping = 3.0f;      ///< rebound, per kg
    float suspensionCompression = 4.0f;  ///< per kg
    float suspensionRestLength = 0.5f;   ///< m
    float suspensionTravel = 0.35f;      ///< m
    float rollInfluence = 0.1f;          ///< 0..1, how much side forces roll the body
    float frontAxle = 3.2f;              ///< m along +Z from the origin (without wheel objects)
    float rearAxle = -3.0f;
    float track = 2.1f;        ///< m between left and right wheels
    float wheelHeight = 0.5f;  ///< m, top of the springs above the origin
    /// Wheel models, front left, front right, rear left, rear right: their rest positions give
    /// the rig when all four are set, and they spin and steer with it.
    std::vector<GameObject*> wheels;
    /// Used when `wheels` is not set: the names of four objects anywhere below the vehicle (front
    /// left, front right, rear left, rear right), such as the wheels of a composed model. They
    /// are found once the vehicle runs and turn and spin with the rig, which keeps the geometry
    /// of the axle fields.
    std::vector<std::string> wheelNames;
    bool semiAutomaticGear = false;

protected:
    void onAwake() override;
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;
    void onCollisionEnter(const Collision& collision) override;

private:
    friend class detail::VehicleRig;
    struct Drive {
        float engineForce = 0.0f;  // N at the driven wheels, signed along +Z
        float brake = 0.0f;        // 0..1
    };
    void selectDirection(float& throttle, float& brake, float dt);
    [[nodiscard]] Drive gearbox(float throttle, float brake, float dt);
    [[nodiscard]] float torqueAt(float rpm) const;
    [[nodiscard]] float ratio() const;
    void applyToRig(const Drive& d, float dt);
    void playSounds();
    void step(float dt);
    const std::vector<Vec3>& wheelTops();

    float steerInput_ = 0.0f;
    float throttleInput_ = 0.0f;
    float brakeInput_ = 0.0f;
    float handbrakeInput_ = 0.0f;
    bool resetPending_ = false;
    bool silenced_ = false;    // the settings' soundsOff: the engine sound was stopped
    float steerAngle_ = 0.0f;  // degrees, current front-wheel angle
    float forwardSpeed_ = 0.0f;
    float engineRpm_ = 650.0f;
    int gear_ = 1;
    int direction_ = 1;
    int shiftedTo_ = 0;  // a gear change waiting for its sound
    float shiftTimer_ = 0.0f;
    SpeedUnit speedUnit_ = SpeedUnit::KilometresPerHour;
    Rigidbody* body_ = nullptr;
    std::unique_ptr<detail::VehicleRig> rig_;
    std::vector<Vec3> wheelTops_;           // the rig's spring tops, chassis space, taken once
    std::vector<GameObject*> wheelModels_;  // what shows the wheels: `wheels`, or found by name
    bool wheelModelsFound_ = false;
    void findWheelModels();
    void poseWheelModels();
    Connection beforeStep_;
    std::unique_ptr<VehicleAudio> audio_;
};

}  // namespace engine
