/*
 * Drives a four-wheeled vehicle on Bullet's btRaycastVehicle. The setters only store clamped
 * inputs; before each physics step, step() settles the direction, lets gearbox() turn the pedal
 * into a force and passes that to applyToRig(). The Bullet vehicle is rebuilt with the chassis
 * body and acts in the world only while that body is simulated. Once per frame, onUpdate poses the
 * wheel models and feeds the sounds from the state the last step left behind.
 */
#include "engine/vehicle/VehicleController.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/RayTest.h"
#include "engine/vehicle/VehicleEngineAudio.h"
#include "engine/vehicle/VehiclePreferences.h"

namespace engine {

namespace {
constexpr float kDeadzone = 0.05f;   // pedal travel that counts as pressed
constexpr float kStillSpeed = 0.5f;  // m/s below which the direction may change
constexpr float kGravity = 9.81f;
constexpr float kAirDensity = 1.2f;  // kg/m³
constexpr float kDriveEfficiency = 0.9f;
constexpr float kMsToKmh = 3.6f;
constexpr float kKmhToMph = 0.621371f;

bool soundsOff() { return VehiclePreferences::current().soundsOff; }
}  // namespace

namespace detail {

// The wheels' rays: the closest solid surface, never the vehicle itself or a trigger.
class WheelRaycaster final : public btVehicleRaycaster {
public:
    explicit WheelRaycaster(const Rigidbody& self) : self_(self) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Callback final : btCollisionWorld::ClosestRayResultCallback {
            Callback(const btVector3& a, const btVector3& b, const Rigidbody& s)
                : ClosestRayResultCallback(a, b), self(s) {}
            const Rigidbody& self;
            // Replaces Bullet's group and mask test. A wheel's ray may start inside the chassis,
            // so without the second condition it could report the vehicle itself as ground.
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                return !isTriggerObject(*o) && !belongsTo(*o, self);
            }
        } cb(from, to, self_);
        rayTest(bulletWorld(), from, to, cb);
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        // The fraction along the ray, 0 to 1, is what Bullet turns into the suspension length. A
        // null return above means that the wheel hangs in the air.
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }

private:
    const Rigidbody& self_;
};

// The Bullet side of one vehicle: rebuilt whenever the chassis body is.
class VehicleRig final : public BodyObserver {
public:
    // Needs a vehicle whose body is already found; onEnable creates the rig only after that check.
    explicit VehicleRig(VehicleController& v) : v_(v), raycaster_(*v.body()) {}
    ~VehicleRig() override { drop(); }
    VehicleRig(const VehicleRig&) = delete;
    VehicleRig& operator=(const VehicleRig&) = delete;

    void bodyAdded(btRigidBody& body) override {
        // A rig built for an earlier body must leave the world first, because its action points at
        // that body.
        drop();
        chassis_ = &body;
        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_suspensionStiffness = v_.suspensionStiffness;
        tuning.m_suspensionCompression = v_.suspensionCompression;
        tuning.m_suspensionDamping = v_.suspensionDamping;
        // Bullet takes the travel in centimetres: 0.3 m becomes 30.
        tuning.m_maxSuspensionTravelCm = v_.suspensionTravel * 100.0f;
        tuning.m_frictionSlip = v_.wheelFriction;
        // Room for the whole weight on one wheel, and for bumps.
        tuning.m_maxSuspensionForce = v_.mass * kGravity * 2.0f;
        vehicle_ = std::make_unique<btRaycastVehicle>(tuning, &body, &raycaster_);
        // Axis indices for right, up and forward: x, y and z. The level headings and wheel
        // positions in this code rely on the same axes.
        vehicle_->setCoordinateSystem(0, 1, 2);
        const std::vector<Vec3>& tops = v_.wheelTops();
        // The wheel order is fixed here: 0 and 1 are the front pair, which steers, 2 and 3 the
        // rear pair, which is driven and takes the handbrake. Each wheel hangs straight down from
        // its top point.
        for (int i = 0; i < 4; ++i) {
            const Vec3 top = tops[static_cast<size_t>(i)];
            btWheelInfo& w = vehicle_->addWheel(toBt(top), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                v_.suspensionRestLength, v_.wheelRadius, tuning, i < 2);
            w.m_rollInfluence = v_.rollInfluence;
        }
        if (!body.isStaticOrKinematicObject()) attach();
    }

    void bodyRemoved(btRigidBody&) override { drop(); }

    // The rig acts only on a simulated chassis (a kinematic one is moved by code).
    void follow(bool simulated) {
        // Called before every physics step, so a body that turns kinematic or dynamic at run time
        // leaves or joins the world here.
        if (!vehicle_) return;
        if (simulated && !inWorld_)
            attach();
        else if (!simulated && inWorld_)
            detachAction();
        // A chassis that fell asleep would no longer answer to the drive, so the state is restored
        // if anything has changed it.
        if (simulated && chassis_->getActivationState() != DISABLE_DEACTIVATION)
            chassis_->forceActivationState(DISABLE_DEACTIVATION);
    }

    [[nodiscard]] btRaycastVehicle* vehicle() const { return vehicle_.get(); }
    [[nodiscard]] btRigidBody* chassis() const { return chassis_; }

private:
    void attach() {
        bulletWorld().addAction(vehicle_.get());
        inWorld_ = true;
        chassis_->forceActivationState(DISABLE_DEACTIVATION);
    }
    void detachAction() {
        bulletWorld().removeAction(vehicle_.get());
        inWorld_ = false;
    }
    // The world holds a plain pointer to the action, so it has to be removed before the vehicle is
    // destroyed. Calling this with nothing built does nothing.
    void drop() {
        if (vehicle_ && inWorld_) detachAction();
        vehicle_.reset();
        chassis_ = nullptr;
    }

    VehicleController& v_;
    // Declared before vehicle_ so that it is destroyed after it: the Bullet vehicle keeps a
    // pointer to this raycaster.
    WheelRaycaster raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    btRigidBody* chassis_ = nullptr;
    bool inWorld_ = false;
};

}  // namespace detail

void VehicleController::describe(Fields<VehicleController>& f) {
    // Ranges in each field's own unit (see the header): wide enough for any road vehicle, narrow
    // enough to refuse what no physics can take (a mass of 0, a wheel of 3e38 m).
    f.field("mass", &VehicleController::mass)
        .above(0.0, 1e6)
        .field("engineTorque", &VehicleController::engineTorque)
        .range(0.0, 1e6)
        .field("minEngineRPM", &VehicleController::minEngineRPM)
        .range(0.0, 1e5)
        .field("maxEngineRPM", &VehicleController::maxEngineRPM)
        .above(0.0, 1e5)
        .field("shiftUpRPM", &VehicleController::shiftUpRPM)
        .range(0.0, 1e5)
        .field("shiftDownRPM", &VehicleController::shiftDownRPM)
        .range(0.0, 1e5)
        .field("shiftTime", &VehicleController::shiftTime)
        .range(0.0, 10.0)
        .field("gearRatios", &VehicleController::gearRatios)
        .above(0.0, 100.0)
        .field("reverseGearRatio", &VehicleController::reverseGearRatio)
        .above(0.0, 100.0)
        .field("finalDriveRatio", &VehicleController::finalDriveRatio)
        .above(0.0, 100.0)
        .field("maxSpeed", &VehicleController::maxSpeed)
        .above(0.0, 1000.0)
        .field("maxReverseSpeed", &VehicleController::maxReverseSpeed)
        .range(0.0, 1000.0)
        .field("maxSteerAngle", &VehicleController::maxSteerAngle)
        .range(0.0, 89.0)
        .field("highSpeedSteerFactor", &VehicleController::highSpeedSteerFactor)
        .range(0.0, 1.0)
        .field("steerSpeed", &VehicleController::steerSpeed)
        .range(0.0, 10000.0)
        .field("brakeForce", &VehicleController::brakeForce)
        .range(0.0, 1e8)
        .field("handbrakeForce", &VehicleController::handbrakeForce)
        .range(0.0, 1e8)
        .field("dragArea", &VehicleController::dragArea)
        .range(0.0, 1000.0)
        .field("rollingResistance", &VehicleController::rollingResistance)
        .range(0.0, 1.0)
        .field("wheelRadius", &VehicleController::wheelRadius)
        .above(0.0, 5.0)
        .field("wheelFriction", &VehicleController::wheelFriction)
        .range(0.0, 100.0)
        .field("suspensionStiffness", &VehicleController::suspensionStiffness)
        .range(0.0, 1e6)
        .field("suspensionDamping", &VehicleController::suspensionDamping)
        .range(0.0, 1e6)
        .field("suspensionCompression", &VehicleController::suspensionCompression)
        .range(0.0, 1e6)
        .field("suspensionRestLength", &VehicleController::suspensionRestLength)
        .above(0.0, 5.0)
        .field("suspensionTravel", &VehicleController::suspensionTravel)
        .range(0.0, 5.0)
        .field("rollInfluence", &VehicleController::rollInfluence)
        .range(0.0, 1.0)
        .field("frontAxle", &VehicleController::frontAxle)
        .range(-100.0, 100.0)
        .field("rearAxle", &VehicleController::rearAxle)
        .range(-100.0, 100.0)
        .field("track", &VehicleController::track)
        .above(0.0, 100.0)
        .field("wheelHeight", &VehicleController::wheelHeight)
        .range(-100.0, 100.0)
        .field("wheels", &VehicleController::wheels)
        .field("wheelNames", &VehicleController::wheelNames)
        .field("semiAutomaticGear", &VehicleController::semiAutomaticGear)
        .enumField("speedUnit", &VehicleController::speedUnit_, {"KilometresPerHour", "MilesPerHour"})
        .call("resetVehicle", &VehicleController::resetVehicle);
}

VehicleController::VehicleController() = default;
// Defined here because VehicleRig is a complete type only from this point, which destroying rig_
// needs.
VehicleController::~VehicleController() = default;

void VehicleController::onAwake() {
    // The player's preference replaces whatever the field held before.
    semiAutomaticGear = !VehiclePreferences::current().automaticGear;
    audio_ = VehicleAudio::make(*this);
    engineRpm_ = minEngineRPM;
    // ratio() clamps the gear to 1..size and then indexes the list, so it must hold at least one
    // entry.
    if (gearRatios.empty()) gearRatios = {1.0f};
}

void VehicleController::onEnable() {
    body_ = getComponent<Rigidbody>();
    // With no body there is no rig and no step connection, and the methods that use the rig check
    // for that.
    if (!body_) {
        Log::error("VehicleController on " + gameObject().path() +
                   " needs a Rigidbody on the same object; it stays still");
        return;
    }
    body_->setMass(std::max(mass, 1.0f));
    rig_ = std::make_unique<detail::VehicleRig>(*this);
    detail::BodyObserver::attach(*body_, *rig_);
    // Tied to the physics step rather than the frame, since the brake and drag impulses are worked
    // out for exactly one step of length dt.
    beforeStep_ = PhysicsWorld::instance().beforeStep().connect([this](float dt) { step(dt); });
}

void VehicleController::onDisable() {
    // The step is disconnected and the observer detached before the rig goes, so that neither can
    // call into a destroyed rig.
    beforeStep_.disconnect();
    if (body_ && rig_) detail::BodyObserver::detach(*body_, *rig_);
    rig_.reset();
    if (audio_) audio_->engineOff();
}

void VehicleController::setSteering(float s) {
    // NaN would pass through std::clamp and spread into the physics, so any value that is not
    // finite, infinity included, counts as 0. The other three setters do the same.
    steerInput_ = std::clamp(std::isfinite(s) ? s : 0.0f, -1.0f, 1.0f);
}
void VehicleController::setThrottle(float t) {
    throttleInput_ = std::clamp(std::isfinite(t) ? t : 0.0f, -1.0f, 1.0f);
}
void VehicleController::setBrake(float b) {
    brakeInput_ = std::clamp(std::isfinite(b) ? b : 0.0f, 0.0f, 1.0f);
}
void VehicleController::setHandbrake(float h) {
    handbrakeInput_ = std::clamp(std::isfinite(h) ? h : 0.0f, 0.0f, 1.0f);
}

void VehicleController::setInputs(float steer, float throttle, float brake, float handbrake) {
    setSteering(steer);
    setThrottle(throttle);
    setBrake(brake);
    setHandbrake(handbrake);
}

// Only noted here; the next step() moves the body before the simulation advances.
void VehicleController::resetVehicle() { resetPending_ = true; }

// The sign is dropped, so reversing at 10 m/s also reads 36 km/h, or about 22.4 mph through
// speed().
float VehicleController::speedKmh() const { return std::fabs(forwardSpeed_) * kMsToKmh; }

float VehicleController::speed() const {
    return speedUnit_ == SpeedUnit::MilesPerHour ? speedKmh() * kKmhToMph : speedKmh();
}

float VehicleController::wheelSkid(int i) const {
    if (!rig_ || !rig_->vehicle() || i < 0 || i >= rig_->vehicle()->getNumWheels()) return 0.0f;
    const btWheelInfo& w = rig_->vehicle()->getWheelInfo(i);
    // Bullet's skid info is 1 at full grip and falls as the tyre slides, so 0.7 comes out as a
    // skid of 0.3. A wheel in the air does not skid.
    return w.m_raycastInfo.m_isInContact ? std::clamp(1.0f - w.m_skidInfo, 0.0f, 1.0f) : 0.0f;
}

bool VehicleController::wheelGrounded(int i) const {
    if (!rig_ || !rig_->vehicle() || i < 0 || i >= rig_->vehicle()->getNumWheels()) return false;
    return rig_->vehicle()->getWheelInfo(i).m_raycastInfo.m_isInContact;
}

float VehicleController::ratio() const {
    // Reverse is gear -1 and has its own ratio, so it must not reach the list lookup. Forward
    // gears count from 1, the list from 0.
    if (direction_ < 0) return reverseGearRatio * finalDriveRatio;
    const size_t g = static_cast<size_t>(std::clamp(gear_, 1, static_cast<int>(gearRatios.size())) - 1);
    return gearRatios[g] * finalDriveRatio;
}

// A diesel's curve: 80 % at idle, full at 40 % of the range, 70 % at the limit.
float VehicleController::torqueAt(float rpm) const {
    const float r =
        std::clamp((rpm - minEngineRPM) / std::max(maxEngineRPM - minEngineRPM, 1.0f), 0.0f, 1.0f);
    // With idle at 600 and the limit at 2600, 1000 rpm is r = 0.2 and gives 0.8 + 0.1 = 90 % of
    // the torque. Both halves meet at 1.0 when r = 0.4, so there is no jump.
    return engineTorque * (r < 0.4f ? 0.8f + 0.5f * r : 1.0f - 0.5f * (r - 0.4f));
}

// Which way the driver asks to go, and whether the pedals brake until the vehicle stops first.
void VehicleController::selectDirection(float& throttle, float& brake, float /*dt*/) {
    // Both pedals are changed in place for gearbox(). Throttle past the dead zone decides first;
    // the brake pedal can ask for reverse only when the throttle is at rest.
    int want = direction_;
    if (throttle > kDeadzone)
        want = 1;
    else if (throttle < -kDeadzone)
        want = -1;
    else if (!semiAutomaticGear && brake > kDeadzone &&
             (direction_ < 0 || std::fabs(forwardSpeed_) < kStillSpeed)) {
        // Automatic: the brake pedal held at a standstill drives backwards.
        want = -1;
        // A brake of 0.6 becomes a throttle of -0.6. Once in reverse this holds at any speed, so
        // the pedal keeps driving backwards; rolling forward at 10 m/s it is still a plain brake.
        throttle = -brake;
        brake = 0.0f;
    }
    if (want == direction_) return;
    // Nearly stopped: the new direction engages at once, and clearing the timer lets it pull
    // without waiting for a shift to finish.
    if (std::fabs(forwardSpeed_) < kStillSpeed) {
        direction_ = want;
        gear_ = want > 0 ? 1 : -1;
        shiftedTo_ = gear_;
        shiftTimer_ = 0.0f;
        return;
    }
    // Still rolling the other way: at 5 m/s forward, a throttle of -0.8 turns into a brake of 0.8
    // with no drive, until the speed drops under kStillSpeed and the branch above switches over.
    brake = std::max(brake, std::fabs(throttle));
    throttle = 0.0f;
}

VehicleController::Drive VehicleController::gearbox(float throttle, float brake, float dt) {
    Drive d;
    d.brake = brake;
    // Revolutions per minute without slip: 10 m/s on a 0.5 m wheel is about 191. The division
    // needs a radius above zero.
    const float wheelRpm = std::fabs(forwardSpeed_) / (2.0f * kPi * wheelRadius) * 60.0f;
    if (direction_ > 0) {
        const int top = static_cast<int>(gearRatios.size());
        // No second shift is considered while one is under way, and the timer also cuts the drive
        // further down.
        if (shiftTimer_ > 0.0f) {
            shiftTimer_ -= dt;
        } else {
            // The two thresholds must lie further apart than a gear change moves the revs. Going
            // from ratio 4 to 2 at 2000 rpm lands at 1000; a shiftDownRPM above that would shift
            // straight back and keep hunting.
            const float rpmNow = wheelRpm * ratio();
            if (rpmNow > shiftUpRPM && gear_ < top) {
                ++gear_;
                shiftedTo_ = gear_;
                shiftTimer_ = shiftTime;
            } else if (rpmNow < shiftDownRPM && gear_ > 1) {
                --gear_;
                shiftedTo_ = gear_;
                // Shifting down interrupts the drive for half as long as shifting up.
                shiftTimer_ = shiftTime * 0.5f;
            }
        }
    }
    const float pedal =
        std::fabs(throttle) > kDeadzone && (throttle > 0) == (direction_ > 0) ? std::fabs(throttle) : 0.0f;
    // Read again after the shift logic, so that it already uses the new gear.
    const float coupled = wheelRpm * ratio();
    // The clutch slips at launch: the engine runs up with the pedal until the wheels catch up.
    const float launch = minEngineRPM + pedal * 0.35f * (maxEngineRPM - minEngineRPM);
    // With 600 to 2600 rpm and a full pedal, launch is 600 + 0.35 * 2000 = 1300, so a standing
    // vehicle revs at 1300 until the wheels turn the engine faster than that.
    engineRpm_ = std::clamp(std::max(coupled, launch), minEngineRPM, maxEngineRPM);
    // Any of these cuts the drive: no pedal, a shift in progress, the handbrake or the brake. Only
    // the braking is passed on.
    if (pedal <= 0.0f || shiftTimer_ > 0.0f || handbrakeInput_ > 0.1f || brake > kDeadzone) return d;
    const float limit = (direction_ > 0 ? maxSpeed : maxReverseSpeed) / kMsToKmh;
    // Fades the drive over the last 5 % below the limit instead of cutting it off. At 90 km/h (25
    // m/s) the band is 1.25 m/s wide, so 24.375 m/s leaves half the force; at the limit and beyond
    // it is 0.
    const float governor =
        std::clamp((limit - std::fabs(forwardSpeed_)) / (0.05f * std::max(limit, 0.1f)), 0.0f, 1.0f);
    // Tests the revs the wheels impose, not engineRpm_, which is already clamped to the maximum.
    const float revLimit = coupled >= maxEngineRPM ? 0.0f : 1.0f;
    // Wheel torque divided by the radius gives newtons for both driven wheels together: 1000 Nm *
    // 10 * 0.9 / 0.5 m = 18000 N at full pedal.
    const float force =
        torqueAt(engineRpm_) * ratio() * kDriveEfficiency / wheelRadius * pedal * governor * revLimit;
    d.engineForce = direction_ > 0 ? force : -force;
    return d;
}

void VehicleController::applyToRig(const Drive& d, float dt) {
    btRaycastVehicle* v = rig_->vehicle();
    btRigidBody* chassis = rig_->chassis();
    const float weight = body_->mass() * kGravity;
    const float rolling = rollingResistance * weight * 0.25f;  // N per wheel
    const bool driving = d.engineForce != 0.0f;
    // The drive is split over the two rear wheels, the foot brake over all four, and the handbrake
    // over the rear two.
    for (int i = 0; i < 4; ++i) {
        const bool driven = i >= 2 && driving;
        float engine = 0.0f;
        if (driven) {
            // Rolling resistance eats into the drive; it never pushes.
            const float e = std::fabs(d.engineForce) * 0.5f - rolling;
            engine = e > 0.0f ? std::copysign(e, d.engineForce) : 0.0f;
        }
        // Rolling resistance acts as a light brake, so a vehicle left to coast comes to rest. In
        // impulse terms, 600 N over a 1/60 s step allows 10 N·s.
        float brakeN = d.brake * brakeForce * 0.25f + rolling;
        if (i >= 2) brakeN += handbrakeInput_ * handbrakeForce * 0.5f;
        v->applyEngineForce(engine, i);
        // Bullet's brake is the largest impulse (N·s) the wheel may use per step to stop.
        v->setBrake(engine != 0.0f ? 0.0f : brakeN * dt, i);
    }
    // Full lock shrinks with speed: with a factor of 0.4 at half of maxSpeed this is 1 - 0.6 * 0.5
    // = 0.7, so 35 degrees become 24.5.
    const float speedFactor =
        1.0f - (1.0f - highSpeedSteerFactor) *
                   std::clamp(std::fabs(forwardSpeed_) * kMsToKmh / std::max(maxSpeed, 1.0f), 0.0f, 1.0f);
    const float target = steerInput_ * maxSteerAngle * speedFactor;
    // The wheels turn at a limited rate: 120 degrees per second allows 2 degrees in a 1/60 s step.
    steerAngle_ = math::moveTowards(steerAngle_, target, steerSpeed * dt);
    v->setSteeringValue(steerAngle_ * kDegToRad, 0);
    v->setSteeringValue(steerAngle_ * kDegToRad, 1);
    // Air drag, as an impulse against the motion.
    const btVector3 vel = chassis->getLinearVelocity();
    // Multiplying the velocity by its own length makes the drag grow with the square of the speed:
    // 20 m/s with a dragArea of 5 gives 0.5 * 1.2 * 5 * 400 = 1200 N.
    const float s = vel.length();
    if (s > 1e-3f) chassis->applyCentralImpulse(-vel * (0.5f * kAirDensity * dragArea * s * dt));
}

const std::vector<Vec3>& VehicleController::wheelTops() {
    // Worked out once and kept. poseWheelModels() later moves the models with the suspension, so
    // measuring them again for a rebuilt body would shift the mounting points.
    if (!wheelTops_.empty()) return wheelTops_;
    // One missing model among the first four makes all the wheels use the axle and track numbers.
    const bool modelled = wheels.size() >= 4 && std::all_of(wheels.begin(), wheels.begin() + 4,
                                                            [](GameObject* w) { return w != nullptr; });
    for (int i = 0; i < 4; ++i) {
        if (modelled) {
            const Vec3 centre =
                transform().inverseTransformPoint(wheels[static_cast<size_t>(i)]->transform().position());
            // The model shows the wheel at rest, so its mount lies one rest length above: a centre
            // at 0.5 m with a 0.4 m spring gives 0.9 m.
            wheelTops_.push_back(centre + Vec3::up() * suspensionRestLength);
        } else {
            // Even wheels sit on the left and odd ones on the right; a track of 2 m puts them at
            // -1 and 1.
            const float x = (i % 2 == 0 ? -0.5f : 0.5f) * track;
            wheelTops_.push_back({x, wheelHeight, i < 2 ? frontAxle : rearAxle});
        }
    }
    return wheelTops_;
}

void VehicleController::step(float dt) {
    if (!body_ || !rig_) return;
    if (resetPending_) {
        resetPending_ = false;
        // Sets the vehicle upright half a metre higher, keeping its heading; if it points straight
        // up or down there is none to keep, so world forward is used.
        const Vec3 f = transform().forward();
        const Vec3 flat = Vec3{f.x, 0, f.z}.length() > 1e-3f ? Vec3{f.x, 0, f.z} : Vec3::forward();
        transform().setPositionAndRotation(transform().position() + Vec3::up() * 0.5f,
                                           Quat::lookRotation(flat, Vec3::up()));
        body_->setVelocity({});
        body_->setAngularVelocity({});
        steerAngle_ = 0.0f;
    }
    const bool simulated = !body_->isKinematic();
    rig_->follow(simulated);
    if (!rig_->vehicle()) return;
    forwardSpeed_ = dot(body_->velocity(), transform().forward());
    // Working copies: selectDirection() rewrites them, while the driver's stored inputs stay as
    // they were given.
    float throttle = throttleInput_;
    float brake = brakeInput_;
    selectDirection(throttle, brake, dt);
    applyToRig(gearbox(throttle, brake, dt), dt);
}

void VehicleController::findWheelModels() {
    // Leaves wheelModelsFound_ false, so the search is tried again next frame in case the lists
    // are filled later.
    if (wheels.empty() && wheelNames.empty()) return;  // nothing to show the wheels (yet)
    // Set before the search, so a missing wheel is logged once and not every frame.
    wheelModelsFound_ = true;
    if (!wheels.empty()) {
        wheelModels_ = wheels;
        return;
    }
    // Searches depth first: the whole branch below one child is looked through before its next
    // sibling, and the first match wins.
    std::function<GameObject*(GameObject&, const std::string&)> below = [&](GameObject& o,
                                                                            const std::string& name) {
        for (int i = 0; i < o.childCount(); ++i) {
            GameObject* c = o.child(i);
            if (c->name() == name) return c;
            if (GameObject* deeper = below(*c, name)) return deeper;
        }
        return static_cast<GameObject*>(nullptr);
    };
    for (const std::string& name : wheelNames) {
        GameObject* w = below(gameObject(), name);
        if (!w)
            Log::error("VehicleController on " + gameObject().path() + ": no wheel named " + name +
                       " below it");
        // A wheel not found is stored as null to keep the later names on their own wheel numbers.
        wheelModels_.push_back(w);
    }
}

// Each wheel at the rig's wheel centre of the last step (recomputing it here would clear the
// wheel's contact), turned with the chassis, the front ones by the steering, all of them by
// how far they have rolled. The rig's own wheel basis mirrors the axle, so it is not used.
void VehicleController::poseWheelModels() {
    if (!wheelModelsFound_) findWheelModels();
    btRaycastVehicle* v = rig_->vehicle();
    const Quat chassis = transform().rotation();
    for (int i = 0; i < 4 && static_cast<size_t>(i) < wheelModels_.size(); ++i) {
        GameObject* w = wheelModels_[static_cast<size_t>(i)];
        if (!w) continue;
        const btWheelInfo& info = v->getWheelInfo(i);
        const float rolled = info.m_rotation * kRadToDeg;
        // The right-hand rotation applies first: the wheel rolls about its axle, then the steering
        // turns that axle. The other way round, a steered wheel would wobble.
        const Quat turn =
            Quat::euler(0.0f, i < 2 ? steerAngle_ : 0.0f, 0.0f) * Quat::euler(rolled, 0.0f, 0.0f);
        w->transform().setPositionAndRotation(detail::fromBt(info.m_worldTransform.getOrigin()),
                                              chassis * turn);
    }
}

void VehicleController::onUpdate() {
    if (rig_ && rig_->vehicle()) poseWheelModels();
    playSounds();
}

void VehicleController::playSounds() {
    if (!audio_) return;
    if (soundsOff()) {
        // engineOff is sent once, on the change to silence, not on every silent frame.
        if (!silenced_) audio_->engineOff();
        silenced_ = true;
        // Drops a waiting gear change so that it is not heard late when sounds come back.
        shiftedTo_ = 0;
        return;
    }
    silenced_ = false;
    const auto* engineSwitch = getComponent<VehicleEngineAudio>();
    // A vehicle without the switch component has its engine sound on. A disabled switch mutes only
    // the engine; shifts, skids and brakes still play.
    if (!engineSwitch || engineSwitch->isActiveAndEnabled())
        audio_->engine(engineRpm_, std::fabs(throttleInput_));
    // 0 means nothing is waiting. If several shifts happen between two frames, only the last one
    // is played.
    if (shiftedTo_ != 0) {
        audio_->gearShift(shiftedTo_);
        shiftedTo_ = 0;
    }
    for (int i = 0; i < 4; ++i)
        if (float s = wheelSkid(i); s > 0.2f) audio_->skid(i, s);
    audio_->brakes(std::max(brakeInput_, handbrakeInput_));
}

void VehicleController::onCollisionEnter(const Collision& collision) {
    // Touches at 1 m/s or less stay silent.
    if (audio_ && !soundsOff() && collision.relativeSpeed > 1.0f) audio_->collision(collision.relativeSpeed);
}

}  // namespace engine
