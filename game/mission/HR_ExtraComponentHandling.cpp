/*
 * Drives a bus cockpit from its vehicle controller: each frame the needles and steering wheel are
 * turned to match engine speed, road speed and steering. A static pointer names the one registered
 * cockpit, and the camera's view signal is acted on only by that one. The signal is connected
 * while the component is enabled, and the pointer is cleared when its owner is destroyed.
 */
#include "game/mission/HR_ExtraComponentHandling.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/VehicleController.h"

HR_ExtraComponentHandling* HR_ExtraComponentHandling::instance = nullptr;

namespace {

// Keeps the needle's own x and y tilt and replaces only z; 18 degrees becomes a z of -18. The
// needle must not be null, which onUpdate checks first.
void turnNeedle(engine::GameObject* needle, float degrees) {
    engine::Transform& t = needle->transform();
    const engine::Vec3 e = t.localEulerAngles();
    t.setLocalEulerAngles({e.x, e.y, -degrees});
}

}  // namespace

void HR_ExtraComponentHandling::describe(engine::Fields<HR_ExtraComponentHandling>& fields) {
    fields.field("needleSprite", &HR_ExtraComponentHandling::needleSprite)
        .field("rpmNeedleSprite", &HR_ExtraComponentHandling::rpmNeedleSprite)
        .field("playerHandler", &HR_ExtraComponentHandling::playerHandler)
        .field("isWiperActive", &HR_ExtraComponentHandling::isWiperActive)
        .field("wipers", &HR_ExtraComponentHandling::wipers)
        .field("KMHNeedleRotation", &HR_ExtraComponentHandling::KMHNeedleRotation)
        .field("RPMNeedleRotation", &HR_ExtraComponentHandling::RPMNeedleRotation)
        .field("hands", &HR_ExtraComponentHandling::hands)
        .field("Driver", &HR_ExtraComponentHandling::Driver)
        .field("steeringWheel", &HR_ExtraComponentHandling::steeringWheel)
        .call("SetDriver", &HR_ExtraComponentHandling::SetDriver)
        .call("ActivateWiper", &HR_ExtraComponentHandling::ActivateWiper);
}

// Searches the world only while nothing is registered. Inactive objects are passed over, and once
// one is found the test inside the callback ignores the rest. Without an engine or an active
// cockpit it returns null.
HR_ExtraComponentHandling* HR_ExtraComponentHandling::Instance() {
    if (!instance && engine::Engine::exists()) {
        engine::Engine::current().world().forEachObject([](engine::GameObject& o) {
            if (!instance && o.activeInHierarchy()) instance = o.getComponent<HR_ExtraComponentHandling>();
        });
    }
    return instance;
}

void HR_ExtraComponentHandling::onAwake() { instance = this; }

void HR_ExtraComponentHandling::onStart() {
    // Registers again after onAwake, so among several cockpits the last to start holds the
    // pointer.
    instance = this;
    // On the bus itself, or on a cockpit object placed under it.
    playerHandler = gameObject().getComponentInParent<engine::VehicleController>();
}

void HR_ExtraComponentHandling::onEnable() {
    // The camera button speaks to the registered cockpit only, as several buses may be loaded.
    cameraButton_ = engine::ChaseCamera::driverViewChanged().connect([this](bool isDriver) {
        if (Instance() == this) SetDriver(isDriver);
    });
}

// The handler captures this, so it has to be cut off when the cockpit is disabled.
void HR_ExtraComponentHandling::onDisable() { cameraButton_.disconnect(); }

void HR_ExtraComponentHandling::onDestroy() {
    // Only the owner clears the pointer; a cockpit destroyed after another took over must not
    // unregister it.
    if (instance == this) instance = nullptr;
}

// Nothing turns without a vehicle controller, and each part is optional by itself. A steer angle
// of 10 degrees turns the wheel 120.
void HR_ExtraComponentHandling::onUpdate() {
    if (!playerHandler) return;
    if (rpmNeedleSprite) {
        // 1500 rpm gives 30 degrees.
        RPMNeedleRotation = rpmNeedleAngle(playerHandler->engineRPM());
        turnNeedle(rpmNeedleSprite, RPMNeedleRotation);
    }
    if (needleSprite) {
        // The controller's speed() is already in miles when its unit is; the needle converts
        // from km/h itself.
        const float kmh = std::abs(playerHandler->forwardSpeed()) * 3.6f;
        // Reversing reads like driving forward because the sign is dropped. At 20 m/s the speed is
        // 72 km/h, so the needle turns 72 degrees, or 72 x 0.62 = 44.64 when the vehicle reports
        // in miles.
        KMHNeedleRotation =
            speedNeedleAngle(kmh, playerHandler->speedUnit() == engine::SpeedUnit::MilesPerHour);
        turnNeedle(needleSprite, KMHNeedleRotation);
    }
    // The column's y points at the driver: a positive yaw about it is clockwise as he sees it.
    if (steeringWheel)
        steeringWheel->transform().setLocalEulerAngles(
            {0.0f, playerHandler->steerAngle() * kSteeringRatio, 0.0f});
}

void HR_ExtraComponentHandling::SetDriver(bool isDriver) {
    if (Driver) Driver->setActive(isDriver);
    if (hands) hands->setActive(!isDriver);
}

// The argument is only recorded. Each wiper flips its own animator flag, so passing true to a
// running wiper stops it, and two wipers in opposite states stay opposite.
void HR_ExtraComponentHandling::ActivateWiper(bool isActivate) {
    isWiperActive = isActivate;
    for (engine::GameObject* wiper : wipers) {
        auto* animator = wiper ? wiper->getComponent<engine::Animator>() : nullptr;
        if (animator) animator->setBool("wiperactive", !animator->getBool("wiperactive"));
    }
}
