/*
 * Sends presses, tilt and wheel angles through the game's input path on a simulated bus. The panel
 * and the chosen scheme set the VehicleStandardInput adapter, the adapter feeds the rig's
 * controller, and physics frames turn that into the speed and steering read back here.
 * FreshLevelState resets the global store, scheme flags and controller mode, and DrivenBus builds
 * bus and panel on top of it. The steering wheel's drag and the speedometer are tested without
 * that chain. Table tests build their fixture anew for each row, so no row inherits speed or
 * settings from the one before.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/MobileController.h"
#include "game/driving/GameControl.h"
#include "game/driving/SpeedoMeterWorking.h"
#include "game/driving/SteeringWheel.h"
#include "game/driving/VehicleStandardInput.h"
#include "game/menus/Constants.h"
#include "game/saved/PrefKeys.h"
#include "tests/support/BusRig.h"

using engine::GameObject;

namespace {

/// An empty store and the level flags as at a scene start, before anything reads them.
struct FreshLevelState {
    // The store has to be opened before the two preferences are written into it. The scheme flags
    // are static and outlive a test, so they are cleared by hand.
    explicit FreshLevelState(int transmission) {
        engine::Prefs::openInMemory();
        engine::Log::setStdout(false);
        PrefKeys::transmission.set(transmission);
        PrefKeys::tiltsens.set(1.0f);
        Constants::starttime = Constants::tiltcontrol = Constants::steercontrol = false;
        engine::MobileController::setMode(engine::MobileControllerMode::TouchScreen);
    }
};

/// A physics bus with its input adapter, driven by a panel with the manual gear selector faces.
struct DrivenBus {
    // Declared first so that it is constructed first: the rig's engine and the panel then start
    // with the store and the flags already reset.
    FreshLevelState state;
    test::BusRig rig;
    VehicleStandardInput& adapter = rig.bus->addComponent<VehicleStandardInput>();
    GameControl& panel = GameObject::create("panel")->addComponent<GameControl>();

    // Drive is shown and reverse hidden, so with the manual gearbox the race pedal starts out
    // going forward. The faces are set before the frame that starts the components.
    explicit DrivenBus(int transmission) : state(transmission) {
        panel.gearDrive = GameObject::create("drive");
        panel.gearReverse = GameObject::create("reverse");
        panel.gearReverse->setActive(false);
        rig.engine.runFrames(1);
    }
    // Input is global, and the tilt tests leave an accelerometer reading in it.
    ~DrivenBus() { engine::Input::reset(); }

    /// Race pedal in drive until the bus rolls forward at `kmh`.
    void rollForwardAt(float kmh) {
        panel.RaceButtonPressed();
        // runUntil gives the time it took, so a result below the 30 second limit means the speed
        // was really reached.
        ASSERT_LT(rig.runUntil([&] { return rig.kmh() > kmh; }, 30.0f), 30.0f);
        panel.RaceButtonReleased();
    }
};

TEST(Pedals, TheOtherDirectionBrakesARollingBusThenDrivesItBackwards) {
    struct Case {
        const char* name;
        int transmission;
        bool manualReverse;  // select reverse on the gear selector and press race
    };
    for (const Case c : {Case{"manual gearbox, reverse selected, race pedal", 2, true},
                         Case{"automatic gearbox, reverse pedal", 1, false}}) {
        SCOPED_TRACE(c.name);
        DrivenBus bus(c.transmission);
        bus.rollForwardAt(15.0f);
        // Two ways to ask for the other direction: manual selects reverse and uses the race pedal,
        // automatic has a pedal for it.
        if (c.manualReverse) {
            bus.panel.DriveGearPress(nullptr);  // the reverse face comes up
            bus.panel.RaceButtonPressed();
        } else {
            bus.panel.ReverseButtonPressed();
        }
        bus.rig.engine.runFrames(2);
        EXPECT_GT(bus.rig.controller->brake(), 0.9f);  // rolling forward: it brakes
        // While the bus still rolls forward the request becomes pure braking, with no reverse
        // throttle yet.
        EXPECT_EQ(bus.rig.controller->throttle(), 0.0f);
        // The pedal stays down throughout. The bus first slows almost to a stop, and only then
        // does the throttle turn negative and carry it past -5 km/h.
        EXPECT_LT(bus.rig.runUntil([&] { return bus.rig.controller->forwardSpeed() <= 0.1f; }, 10.0f), 10.0f);
        EXPECT_LT(bus.rig.runUntil([&] { return bus.rig.kmh() < -5.0f; }, 15.0f), 15.0f);
        EXPECT_LT(bus.rig.controller->throttle(), 0.0f);
    }
}

TEST(Pedals, ManualReversePedalIsAHandbrake) {
    DrivenBus bus(2);
    bus.rollForwardAt(10.0f);
    bus.panel.ReverseButtonPressed();
    bus.rig.engine.runFrames(2);
    EXPECT_EQ(bus.rig.controller->handbrake(), 1.0f);
    EXPECT_EQ(bus.rig.controller->throttle(), 0.0f);
    EXPECT_LT(bus.rig.runUntil([&] { return bus.rig.kmh() < 0.5f; }, 20.0f), 20.0f);
    // The pedal is still held for two more seconds after the stop, when an automatic reverse pedal
    // would start to back up. The limit of -0.5 leaves room for a little rocking.
    bus.rig.engine.runSeconds(2.0f);
    EXPECT_GT(bus.rig.kmh(), -0.5f);  // it never drives backwards
}

TEST(Tilt, ManualGearboxDoublesTiltAndTheSensitivityActsThroughTheGyroMode) {
    struct Case {
        const char* name;
        int transmission;
        float tiltsens;
        bool packageGyro;
        float steering;
    };
    // The tilt is 0.2 in each row. The manual gearbox doubles it to 0.4, and tiltsens multiplies
    // it only through the gyro controller: 2 gives 0.4 with it, but still 0.2 without.
    const Case cases[] = {
        {"automatic", 1, 1.0f, true, 0.2f},
        {"manual steers twice as strongly", 2, 1.0f, true, 0.4f},
        {"sensitivity 2 doubles", 1, 2.0f, true, 0.4f},
        {"sensitivity 0 never set: no tilt steering", 1, 0.0f, true, 0.0f},
        {"no package controller: the raw tilt", 1, 2.0f, false, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrivenBus bus(c.transmission);
        // Has to follow the construction of DrivenBus, which writes a sensitivity of 1.
        PrefKeys::tiltsens.set(c.tiltsens);
        if (c.packageGyro) {
            // The package's controller on a child: it reads the tilt but drives nothing itself.
            bus.adapter.gyroInput =
                &GameObject::create("gyro", bus.rig.bus)->addComponent<engine::MobileController>();
        }
        bus.panel.TiltControl();
        engine::Input::setAccelerometer({0.2f, -1.0f, 0.0f});
        bus.rig.engine.runFrames(3);
        EXPECT_NEAR(bus.adapter.steerInput, c.steering, 1e-5f);
        // The controller receives the adapter's value unchanged.
        EXPECT_NEAR(bus.rig.controller->steering(), c.steering, 1e-5f);
    }
}

TEST(Tilt, OnlyTheChosenSchemeSteers) {
    DrivenBus bus(1);
    auto& wheel = GameObject::create("wheel")->addComponent<SteeringWheel>();
    bus.adapter.steerWheel = &wheel;
    engine::Input::setAccelerometer({0.5f, -1.0f, 0.0f});
    // A held wheel does not turn back to the centre, so the angle set below lasts through the
    // frames.
    wheel.wheelBeingHeld = true;
    wheel.wheelAngle = -25.0f;
    bus.panel.RightButtonPressed(nullptr);
    bus.rig.engine.runFrames(2);
    EXPECT_EQ(bus.rig.controller->steering(), 1.0f);  // buttons: tilt and wheel are ignored

    bus.panel.SteeringControl();
    bus.rig.engine.runFrames(2);
    // -25 out of a limit of 50 gives -0.5. The right button is still pressed and the tilt still
    // reads 0.5, yet neither has a say now.
    EXPECT_FLOAT_EQ(bus.rig.controller->steering(), -0.5f);
}

// The Options screen's steering rows: each acts on its own scheme only, held to its range.
TEST(SteeringOptions, SensitivityPerSchemeAndInvertedTilt) {
    enum class Scheme { Buttons, Wheel, Tilt };
    struct Case {
        const char* name;
        Scheme scheme;
        // The saved sensitivities for buttons and wheel; a row sets both to show that the other
        // scheme's value has no effect.
        float keys, wheel;
        int invert;
        float steering;
    };
    // NaN compares false with everything, so a plain range check would let it through. The
    // expected result is full steering.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Full button steering of 1 is scaled to 0.5, and a gain of 0.1 is raised to 0.3. The wheel's
    // -0.5 becomes -0.75 at 1.5 and -1 at 2. Inversion changes the sign for tilt only: two rows
    // have it set with buttons or wheel and keep theirs.
    const Case cases[] = {
        {"buttons at half travel", Scheme::Buttons, 0.5f, 2.0f, 1, 0.5f},
        {"buttons below the range: 0.3", Scheme::Buttons, 0.1f, 1.0f, 0, 0.3f},
        {"buttons, a damaged value: full", Scheme::Buttons, nan, 1.0f, 0, 1.0f},
        {"wheel gain 1.5", Scheme::Wheel, 0.3f, 1.5f, 1, -0.75f},
        {"wheel gain 2 reaches full lock", Scheme::Wheel, 1.0f, 2.0f, 0, -1.0f},
        {"tilt inverted", Scheme::Tilt, 0.3f, 2.0f, 1, -0.2f},
        {"tilt as it was", Scheme::Tilt, 0.3f, 2.0f, 0, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrivenBus bus(1);
        PrefKeys::opt_steer_sens_keys.set(c.keys);
        PrefKeys::opt_steer_sens_wheel.set(c.wheel);
        PrefKeys::opt_invert_tilt.set(c.invert);
        auto& wheel = GameObject::create("wheel")->addComponent<SteeringWheel>();
        bus.adapter.steerWheel = &wheel;
        wheel.wheelBeingHeld = true;
        wheel.wheelAngle = -25.0f;  // half of its travel to the left
        engine::Input::setAccelerometer({0.2f, -1.0f, 0.0f});
        // Wheel and tilt are both deflected in each row, so only the chosen scheme decides which
        // one counts. Buttons need no choice, because the reset flags already mean neither wheel
        // nor tilt.
        if (c.scheme == Scheme::Wheel) bus.panel.SteeringControl();
        if (c.scheme == Scheme::Tilt) bus.panel.TiltControl();
        if (c.scheme == Scheme::Buttons) bus.panel.RightButtonPressed(nullptr);
        bus.rig.engine.runFrames(2);
        EXPECT_NEAR(bus.rig.controller->steering(), c.steering, 1e-5f);
    }
}

TEST(Pedals, ToggledGoHoldsUntilPressedAgainOrBraked) {
    DrivenBus bus(1);
    PrefKeys::opt_pedal_toggle.set(1);
    bus.panel.RaceButtonPressed();
    // In toggle mode the release is ignored and only a press changes the state, so each press here
    // is followed by its release, as a finger would do.
    bus.panel.RaceButtonReleased();
    bus.rig.engine.runFrames(2);
    EXPECT_EQ(bus.adapter.forwardInput, 1.0f) << "letting go of a toggled GO released it";
    bus.panel.RaceButtonPressed();  // the second press lets go
    bus.panel.RaceButtonReleased();
    EXPECT_EQ(bus.adapter.forwardInput, 0.0f);
    bus.panel.RaceButtonPressed();
    bus.panel.RaceButtonReleased();
    // Braking drops the toggled state itself and not just the input, which is why the next press
    // holds again instead of letting go.
    bus.panel.BreakButtonPressed();  // so does the brake
    EXPECT_EQ(bus.adapter.forwardInput, 0.0f);
    bus.panel.BreakButtonReleased();
    bus.panel.RaceButtonPressed();  // and the next press holds again
    bus.panel.RaceButtonReleased();
    EXPECT_EQ(bus.adapter.forwardInput, 1.0f);

    // The option is switched off while GO is still held by the toggle, so the first press has to
    // clear that leftover before ordinary presses work.
    PrefKeys::opt_pedal_toggle.set(0);
    bus.panel.RaceButtonPressed();  // lets go of the held GO
    bus.panel.RaceButtonPressed();
    bus.panel.RaceButtonReleased();
    EXPECT_EQ(bus.adapter.forwardInput, 0.0f) << "without the option GO is held only while pressed";
}

TEST(SteeringWheelWidget, DragTurnsItWithinItsLimitAndReleaseTurnsItBack) {
    FreshLevelState state(1);
    engine::Engine engine;
    auto& wheel = GameObject::create("wheel")->addComponent<SteeringWheel>();
    // The centre is set by hand so that the pointer positions below give round angles.
    wheel.centerPoint = {200, 200};
    // The angle is measured from straight up and has no sign: 90 at the side, 180 at the bottom.
    // The centre itself has no direction and gives 0.
    EXPECT_FLOAT_EQ(wheel.pointerAngle({200, 300}), 0.0f);
    EXPECT_FLOAT_EQ(wheel.pointerAngle({300, 200}), 90.0f);
    EXPECT_FLOAT_EQ(wheel.pointerAngle({200, 100}), 180.0f);
    EXPECT_FLOAT_EQ(wheel.pointerAngle({200, 200}), 0.0f);

    wheel.pressed({200, 300});
    wheel.dragged({300, 300});  // 45 degrees to the right
    EXPECT_NEAR(wheel.wheelAngle, 45.0f, 1e-3f);
    wheel.dragged({210, 205});  // within 20 px of the centre: no change, but the angle is taken
    EXPECT_NEAR(wheel.wheelAngle, 45.0f, 1e-3f);
    // Pressing again only takes a new starting angle; the wheel stays at 45.
    wheel.pressed({200, 300});
    // 45 + 90 would be 135, so the limit of 50 applies, and value() is the angle divided by that
    // limit.
    wheel.dragged({300, 200});  // 90 more: held at the limit
    EXPECT_FLOAT_EQ(wheel.wheelAngle, 50.0f);
    EXPECT_FLOAT_EQ(wheel.value(), 1.0f);
    // From 50, a drag of 45 degrees to the left leaves 5.
    wheel.pressed({200, 300});
    wheel.dragged({100, 300});  // on the left half a growing angle turns left
    EXPECT_NEAR(wheel.wheelAngle, 5.0f, 1e-3f);

    // The release runs the drag step once more (back to the top from 45 on the left: +45,
    // held at the limit), then lets the wheel go.
    wheel.releasedAt({200, 300});
    EXPECT_FALSE(wheel.wheelBeingHeld);
    EXPECT_FLOAT_EQ(wheel.wheelAngle, 50.0f);
    // 200 degrees a second for 0.1 seconds takes 20 off 50.
    engine.runSeconds(0.1f);  // 200 degrees a second back to the centre
    EXPECT_NEAR(wheel.wheelAngle, 30.0f, 0.5f);
    // The return runs on game time, so a stopped game leaves the wheel where it is.
    engine::Time::setTimeScale(0.0f);
    engine.runSeconds(1.0f);
    EXPECT_NEAR(wheel.wheelAngle, 30.0f, 0.5f);
    engine::Time::setTimeScale(1.0f);
    // 0.2 seconds would cover 40 degrees with only 30 left; the wheel stops at exactly 0 and does
    // not swing past.
    engine.runSeconds(0.2f);
    EXPECT_EQ(wheel.wheelAngle, 0.0f);
}

TEST(Speedometer, ShowsTheTruncatedSpeedOfAllThreeAxesWithoutAStop) {
    struct Case {
        const char* name;
        engine::Vec3 velocity;  // m/s
        float kph;
        const char* label;
    };
    // The reading is the length of the velocity times 3.6. For {3, 4, 0} the length is 5, which
    // gives 18; 27.7 is cut to 27 and not rounded to 28.
    const Case cases[] = {
        {"10 m/s", {0, 0, 10}, 36.0f, "36"},
        {"truncated", {0, 0, 27.7f / 3.6f}, 27.7f, "27"},
        {"falling counts", {0, -10, 0}, 36.0f, "36"},
        {"climbing and sideways", {3, 4, 0}, 18.0f, "18"},
        {"no stop at 300", {0, 0, 300.0f / 3.6f}, 300.0f, "300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshLevelState state(1);
        test::PhysicsScene scene;
        GameObject* bus = scene.body("bus", {0, 10, 0}, {1, 1, 1}, false);
        auto* body = bus->getComponent<engine::Rigidbody>();
        // Gravity would change the velocity between frames and spoil the exact readings.
        body->setUseGravity(false);
        body->setVelocity(c.velocity);
        auto& meter = bus->addComponent<SpeedoMeterWorking>();
        meter.needleSprite = &GameObject::create("needle")->addComponent<engine::ui::Image>();
        meter.sppedText = &GameObject::create("label")->addComponent<engine::ui::Text>();
        scene.engine.runFrames(1);
        EXPECT_EQ(meter.sppedText->text(), "");  // the first reading comes 0.05 s after the start
        scene.engine.runFrames(3);
        EXPECT_NEAR(meter.kph, c.kph, 0.01f);
        EXPECT_EQ(meter.sppedText->text(), c.label);
        // Turns the up vector by the needle's rotation, so the angle is read from where the needle
        // points.
        const engine::Vec3 needle = meter.needleSprite->transform().localRotation() * engine::Vec3{0, 1, 0};
        const float turned = std::atan2(needle.x, needle.y) * 57.29578f;  // clockwise from up, -180..180
        // Brings the speed into the same half-turn range as atan2: 300 becomes -60, while 36 stays
        // 36.
        const float expected = std::remainder(c.kph, 360.0f);
        EXPECT_NEAR(turned, expected, 0.05f);

        engine::Time::setTimeScale(0.0f);
        // The body is stopped while time stands still, so a reading taken now would show 0 in
        // place of the old label.
        body->setVelocity({0, 0, 0});
        scene.engine.runFrames(10);
        EXPECT_EQ(meter.sppedText->text(), c.label);  // frozen with the game
        engine::Time::setTimeScale(1.0f);
    }
}

}  // namespace
