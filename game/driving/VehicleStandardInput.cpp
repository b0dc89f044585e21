#include "game/driving/VehicleStandardInput.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/vehicle/MobileController.h"
#include "engine/vehicle/VehicleController.h"
#include "game/driving/RoadNetwork.h"
#include "game/driving/SteeringWheel.h"
#include "game/menus/Constants.h"
#include "game/saved/PrefKeys.h"

bool VehicleStandardInput::handheld = true;

namespace {

// Forward and reverse count as meant once a pedal or the speed passes this (m/s or 0..1).
constexpr float kThreshold = 0.1f;

// The key codes a designer writes: ASCII for letters, digits, return, escape and space.
engine::Key keyOf(int code) {
    if (code >= 'a' && code <= 'z')
        return static_cast<engine::Key>(static_cast<int>(engine::Key::A) + code - 'a');
    if (code >= 'A' && code <= 'Z')
        return static_cast<engine::Key>(static_cast<int>(engine::Key::A) + code - 'A');
    if (code >= '0' && code <= '9')
        return static_cast<engine::Key>(static_cast<int>(engine::Key::Num0) + code - '0');
    switch (code) {
        case 13:
            return engine::Key::Enter;
        case 27:
            return engine::Key::Escape;
        case 32:
            return engine::Key::Space;
        case 8:
            return engine::Key::Backspace;
        case 9:
            return engine::Key::Tab;
        default:
            return engine::Key::Unknown;
    }
}

// The "Horizontal" axis of builds without the HUD: the arrow keys, A/D and the left stick.
float horizontalAxis() {
    using engine::Input;
    using engine::Key;
    float v = 0.0f;
    if (Input::keyHeld(Key::Right) || Input::keyHeld(Key::D)) v += 1.0f;
    if (Input::keyHeld(Key::Left) || Input::keyHeld(Key::A)) v -= 1.0f;
    if (v == 0.0f) v = Input::padAxis(engine::PadAxis::LeftX);
    return v;
}

// The reverse-in-any-direction modifier of the non-continuous mapping: either shift key.
bool reverseModifierHeld() {
    return engine::Input::keyHeld(engine::Key::LeftShift) || engine::Input::keyHeld(engine::Key::RightShift);
}

float finiteOr0(float v) { return std::isfinite(v) ? v : 0.0f; }

// A saved factor held to its range; a damaged value reads as the key's default.
float factor(const SavedFloat& key, float lo, float hi) {
    const float v = key.value();
    return std::isfinite(v) ? std::clamp(v, lo, hi) : key.fallback();
}

}  // namespace

void VehicleStandardInput::describe(engine::Fields<VehicleStandardInput>& fields) {
    fields.field("target", &VehicleStandardInput::target)
        .field("continuousForwardAndReverse", &VehicleStandardInput::continuousForwardAndReverse)
        .field("steerAxis", &VehicleStandardInput::steerAxis)
        .field("resetVehicleKey", &VehicleStandardInput::resetVehicleKey)
        .field("m_doReset", &VehicleStandardInput::m_doReset)
        .field("steerInput", &VehicleStandardInput::steerInput)
        .field("forwardInput", &VehicleStandardInput::forwardInput)
        .field("reverseInput", &VehicleStandardInput::reverseInput)
        .field("handbrakeInput", &VehicleStandardInput::handbrakeInput)
        .field("steerWheel", &VehicleStandardInput::steerWheel)
        .field("gyroInput", &VehicleStandardInput::gyroInput);
}

void VehicleStandardInput::onEnable() {
    if (!target) target = getComponent<engine::VehicleController>();
}

float VehicleStandardInput::wheelValue() const { return steerWheel ? steerWheel->value() : 0.0f; }

float VehicleStandardInput::tiltReading() const {
    if (gyroInput && engine::MobileController::mode() == engine::MobileControllerMode::Gyro)
        return gyroInput->steerInput();
    return engine::Input::accelerometer().x;
}

void VehicleStandardInput::onUpdate() {
    if (!target) return;
    if (Constants::tiltcontrol) {
        // The gearbox setting doubles as the tilt factor: 1 automatic, 2 manual. A player who never
        // opened the settings has none stored (0), which is the automatic default, not "no steering".
        const float invert = PrefKeys::opt_invert_tilt.value() == 1 ? -1.0f : 1.0f;
        const float gearbox = PrefKeys::transmission.get() == 2 ? 2.0f : 1.0f;
        steerInput = tiltReading() * gearbox * invert;
    } else if (Constants::steercontrol) {
        steerInput =
            std::clamp(wheelValue() * factor(PrefKeys::opt_steer_sens_wheel, 0.5f, 2.0f), -1.0f, 1.0f);
    }
    const engine::Key reset = keyOf(resetVehicleKey);
    if (reset != engine::Key::Unknown && engine::Input::keyPressed(reset)) m_doReset = true;
}

void VehicleStandardInput::assist(float& steer, float& throttle, float& brake) {
    assistSteer_ = 0.0f;
    if (PrefKeys::opt_assist_steer.value() != 1) {
        laneAssist_.reset();
        return;
    }
    const engine::Vec3 p = gameObject().transform().position();
    const engine::Vec3 f = gameObject().transform().forward();
    const float yawDeg = std::atan2(f.x, f.z) * 57.2957795f;
    const float v = target->forwardSpeed();
    const std::optional<game::LaneAssist::Help> help =
        laneAssist_.help(RoadNetwork::current(), {p.x, p.z}, yawDeg, v, indicator);
    if (!help) return;
    // The player's own steering still counts on top: a push the other way overrides.
    assistSteer_ = help->steer;
    steer = std::clamp(steer + help->steer, -1.0f, 1.0f);
    // Into a bend no faster than the lane allows: the race pedal eases off, then the brake.
    constexpr float kOverspeed = 0.5f;  // m/s above the bend's speed before anything is done
    if (v > help->maxSpeed) throttle = std::min(throttle, 0.0f);
    if (v > help->maxSpeed + kOverspeed)
        brake = std::max(brake, std::clamp((v - help->maxSpeed) * 0.25f, 0.1f, 1.0f));
}

void VehicleStandardInput::onFixedUpdate() {
    if (!target) return;
    if (!handheld) {
        if (Constants::tiltcontrol)
            engine::log("tilt controls");
        else
            steerInput = std::clamp(steerAxis == "Horizontal" ? horizontalAxis() : 0.0f, -1.0f, 1.0f);
    }
    float throttle = 0.0f;
    float brake = 0.0f;
    const float v = target->forwardSpeed();
    if (continuousForwardAndReverse) {
        if (v > kThreshold) {
            throttle = forwardInput;
            brake = reverseInput;
        } else if (reverseInput > kThreshold) {
            throttle = -reverseInput;
        } else if (forwardInput > kThreshold) {
            if (v < -kThreshold)
                brake = forwardInput;
            else
                throttle = forwardInput;
        }
    } else if (reverseModifierHeld()) {
        throttle = -reverseInput;
    } else {
        throttle = forwardInput;
        brake = reverseInput;
    }
    // The steering buttons (and their keys) turn by the player's share of full lock.
    const bool buttonScheme = handheld && !Constants::tiltcontrol && !Constants::steercontrol;
    float steer =
        finiteOr0(buttonScheme ? steerInput * factor(PrefKeys::opt_steer_sens_keys, 0.3f, 1.0f) : steerInput);
    assist(steer, throttle, brake);
    target->setInputs(steer, throttle, brake, handbrakeInput);
    if (m_doReset) {
        target->resetVehicle();
        m_doReset = false;
    }
}
