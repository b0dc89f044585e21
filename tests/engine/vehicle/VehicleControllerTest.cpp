/*
 * Drives a bus built by BusRig and checks its acceleration, braking, gears, steering, handbrake,
 * reset, wheel models and repeatability. A typical test sets the controller's inputs, runs the
 * rig's engine for a time or until a condition holds, then reads speed, gear or pose; inputs stay
 * in force until they are set again. The gearbox mode comes from VehiclePreferences, which is
 * shared by all tests and read when a bus wakes up, so a test that needs a certain mode installs
 * it before making its BusRig and clears it afterwards.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/Time.h"
#include "engine/vehicle/VehiclePreferences.h"
#include "tests/support/BusRig.h"

using engine::GameObject;
using engine::Vec3;
using engine::VehiclePreferences;
using test::BusRig;

namespace {
// Installs the gearbox setting for one test (1 automatic, else semi-automatic); the rest default.
struct Transmission {
    explicit Transmission(int value) {
        // The value is captured by copy because the source is called after this constructor has
        // returned.
        VehiclePreferences::setSource(
            [value] { return engine::VehicleSettings{.automaticGear = value == 1}; });
    }
    // Puts the default back for the next test. A rig declared after the Transmission is destroyed
    // before this runs.
    ~Transmission() { VehiclePreferences::setSource({}); }
};
}  // namespace

TEST(VehicleController, AcceleratesFromRestToFiftyLikeACityBus) {
    BusRig r;
    EXPECT_NEAR(r.kmh(), 0.0f, 0.5f);
    r.controller->setThrottle(1.0f);
    // The limit of 30 s lies above the 15 s allowed below, so a bus that is somewhat slow is still
    // measured.
    const float t = r.runUntil([&] { return r.kmh() >= 50.0f; }, 30.0f);
    std::printf("0-50 km/h: %.2f s\n", t);
    EXPECT_GE(t, 8.0f);
    EXPECT_LE(t, 15.0f);
    // No setting is installed, so this is the default semi-automatic mode, and the bus must have
    // left first gear without a gear command.
    EXPECT_GE(r.controller->currentGear(), 2);
    EXPECT_GT(r.controller->engineRPM(), r.controller->minEngineRPM);
}

TEST(VehicleController, StopsFromFiftyWithinFortyMetres) {
    BusRig r;
    r.controller->setThrottle(1.0f);
    r.runUntil([&] { return r.kmh() >= 50.0f; }, 30.0f);
    r.controller->setThrottle(0.0f);
    r.controller->setBrake(1.0f);
    const Vec3 start = r.bus->transform().position();
    // Waits for 0.05 m/s rather than exactly zero, which a simulated body may never reach.
    const float t = r.runUntil([&] { return r.controller->forwardSpeed() < 0.05f; }, 20.0f);
    const float d = (r.bus->transform().position() - start).length();
    std::printf("50-0 km/h: %.2f m in %.2f s\n", d, t);
    // 50 km/h is 13.9 m/s, so stopping within 40 m takes a mean deceleration of at least 2.4 m/s²,
    // and needing more than 10 m keeps it below 9.7.
    EXPECT_LT(d, 40.0f);
    EXPECT_GT(d, 10.0f);  // a bus, not a wall
    // Held still by the brake afterwards.
    r.engine.runSeconds(2.0f);
    // The brake is still fully pressed; in the default semi-automatic mode that must not turn into
    // reverse, as it does in automatic.
    EXPECT_NEAR(r.controller->forwardSpeed(), 0.0f, 0.05f);
}

TEST(VehicleController, TopSpeedIsRealAndCapped) {
    BusRig r;
    r.controller->setThrottle(1.0f);
    r.engine.runSeconds(90.0f);
    std::printf("speed after 90 s: %.1f km/h in gear %d\n", r.kmh(), r.controller->currentGear());
    // maxSpeed is in km/h, like kmh(). The pair of bounds wants the bus to get within 8 km/h of
    // the cap and not pass it by more than 1.
    EXPECT_LE(r.kmh(), r.controller->maxSpeed + 1.0f);
    EXPECT_GE(r.kmh(), r.controller->maxSpeed - 8.0f);
    // Let go: drag and rolling resistance slow it down.
    r.controller->setThrottle(0.0f);
    const float before = r.kmh();
    r.engine.runSeconds(10.0f);
    EXPECT_LT(r.kmh(), before - 5.0f);
}

TEST(VehicleController, NegativeThrottleReversesUpToReverseLimit) {
    Transmission automatic(1);
    BusRig r;
    r.controller->setThrottle(-1.0f);
    r.engine.runSeconds(20.0f);
    EXPECT_EQ(r.controller->currentGear(), -1);
    // forwardSpeed is signed along the bus's heading, so driving backwards reads as negative.
    EXPECT_LT(r.controller->forwardSpeed(), -3.0f);
    EXPECT_LE(r.controller->speed(), r.controller->maxReverseSpeed + 1.0f);
    EXPECT_LT(r.bus->transform().position().z, -10.0f);
}

TEST(VehicleController, PreferenceSelectsGearMode) {
    struct Case {
        int transmission;
        bool semi;
    };
    // The 0 shows that any value other than 1 means semi-automatic, not just 2.
    for (Case c : {Case{1, false}, Case{2, true}, Case{0, true}}) {
        // Must come before the rig, whose bus reads the setting as it wakes up.
        Transmission t(c.transmission);
        BusRig r;
        EXPECT_EQ(r.controller->semiAutomatic(), c.semi) << c.transmission;
    }
}

TEST(VehicleController, BrakeAtStandstillReversesOnlyInAutomatic) {
    for (int transmission : {1, 2}) {
        Transmission t(transmission);
        BusRig r;
        r.controller->setBrake(1.0f);
        r.engine.runSeconds(4.0f);
        // From a standstill the held brake doubles as reverse in automatic; in semi-automatic it
        // is only a brake, so the bus stays in first gear and does not move.
        if (transmission == 1) {
            EXPECT_EQ(r.controller->currentGear(), -1);
            EXPECT_LT(r.controller->forwardSpeed(), -1.0f);
        } else {
            EXPECT_EQ(r.controller->currentGear(), 1);
            EXPECT_NEAR(r.controller->forwardSpeed(), 0.0f, 0.05f);
        }
    }
}

TEST(VehicleController, ReverseRequestWhileRollingBrakesFirstInBothModes) {
    for (int transmission : {1, 2}) {
        Transmission t(transmission);
        BusRig r;
        r.controller->setThrottle(1.0f);
        r.runUntil([&] { return r.kmh() >= 30.0f; }, 20.0f);
        r.controller->setThrottle(-1.0f);
        r.engine.runSeconds(0.5f);
        EXPECT_GT(r.controller->currentGear(), 0) << transmission;  // still in drive while it slows
        // 30 km/h is 8.3 m/s, so more than 3 m/s must be left after half a second of braking.
        EXPECT_GT(r.controller->forwardSpeed(), 3.0f);
        // Waiting for -1 m/s covers both the stop and the change into reverse. Here the request
        // comes from the throttle, so semi-automatic must reverse too.
        const float stop = r.runUntil([&] { return r.controller->forwardSpeed() < -1.0f; }, 20.0f);
        EXPECT_LT(stop, 15.0f);
        EXPECT_EQ(r.controller->currentGear(), -1);
    }
}

TEST(VehicleController, PositiveSteeringTurnsRight) {
    BusRig r;
    r.controller->setThrottle(0.6f);
    r.controller->setSteering(1.0f);
    r.engine.runSeconds(6.0f);
    const Vec3 p = r.bus->transform().position();
    EXPECT_GT(p.x, 2.0f);  // +X is right of +Z
    // On level ground this is the sine of the heading angle, so 0.3 means at least about 17
    // degrees to the right.
    EXPECT_GT(r.bus->transform().forward().x, 0.3f);
}

TEST(VehicleController, KinematicChassisHoldsStillAndDrivesAgainAfter) {
    BusRig r;
    r.controller->setThrottle(1.0f);
    r.engine.runSeconds(3.0f);
    // The throttle stays at full, so the body has to hold still against a driving engine.
    r.rb->setIsKinematic(true);
    const Vec3 held = r.bus->transform().position();
    r.engine.runSeconds(2.0f);
    // Compared exactly: a kinematic chassis must not even settle on its suspension.
    EXPECT_EQ(r.bus->transform().position(), held);
    EXPECT_TRUE(std::isfinite(r.rb->velocity().x));
    r.rb->setIsKinematic(false);
    r.engine.runSeconds(3.0f);
    // No input is set again; the throttle from the start must take hold once the body is dynamic.
    EXPECT_GT(r.bus->transform().position().z, held.z + 2.0f);
}

TEST(VehicleController, ResetPutsAnUpsideDownBusBackOnItsWheels) {
    BusRig r;
    // Rolled onto its roof and turned to face +X, so that a reset which also cleared the heading
    // would show.
    r.bus->transform().setRotation(engine::Quat::euler(0, 90, 180));
    r.engine.runSeconds(2.0f);
    r.controller->resetVehicle();
    r.engine.runSeconds(2.0f);
    // The cosine of the tilt: 0.99 allows about 8 degrees from upright.
    EXPECT_GT(r.bus->transform().up().y, 0.99f);
    EXPECT_GT(r.bus->transform().forward().x, 0.99f);  // heading kept
}

TEST(VehicleController, SameDriveGivesBitIdenticalPoseAfterThousandSteps) {
    // Each run builds its own rig, so nothing carries over from the first to the second.
    auto run = [] {
        BusRig r;
        r.box("kerb", {4, 0.2f, 40}, {1, 0.4f, 30});
        for (int i = 0; i < 1000; ++i) {
            // The first input swings as a sine with a period of about 628 steps, and the second
            // flips from 1 to -1 at step 600, so the run takes in turns both ways and a reversal.
            r.controller->setInputs(std::sin(static_cast<float>(i) * 0.01f), i < 600 ? 1.0f : -1.0f, 0.0f,
                                    0.0f);
            r.engine.runFrames(1);
        }
        const Vec3 p = r.bus->transform().position();
        const engine::Quat q = r.bus->transform().rotation();
        return std::vector<float>{p.x, p.y, p.z, q.x, q.y, q.z, q.w, r.controller->engineRPM()};
    };
    const std::vector<float> a = run();
    const std::vector<float> b = run();
    // Compares bit patterns, not values, so even 0.0 against -0.0 counts as a difference.
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(a[i]), std::bit_cast<std::uint32_t>(b[i])) << i;
    // Two buses that never moved would match as well; a[0] and a[2] are the final x and z.
    EXPECT_GT(std::fabs(a[0]) + std::fabs(a[2]), 10.0f);  // it did drive somewhere
}

TEST(VehicleController, EachBusTakesItsGearboxFromTheSettingsAtWakeUp) {
    {
        BusRig r;
        EXPECT_TRUE(r.controller->semiAutomatic()) << "no settings installed: the default";
    }
    bool automatic = true;
    // The source refers to the local variable, so changing it below changes what the next bus
    // reads.
    VehiclePreferences::setSource(
        [&automatic] { return engine::VehicleSettings{.automaticGear = automatic}; });
    {
        BusRig r;
        EXPECT_FALSE(r.controller->semiAutomatic());
        automatic = false;  // read when a bus wakes up, not cached
    }
    {
        BusRig r;
        EXPECT_TRUE(r.controller->semiAutomatic());
    }
    // Has to happen before the local goes out of scope, as the installed source still refers to
    // it.
    VehiclePreferences::setSource({});
}

TEST(VehicleController, HandbrakeStopsTheBusAndHoldsItAgainstTheThrottle) {
    BusRig r;
    r.controller->setThrottle(1.0f);
    r.runUntil([&] { return r.kmh() >= 20.0f; }, 20.0f);
    r.controller->setHandbrake(1.0f);
    r.engine.runSeconds(4.0f);
    EXPECT_NEAR(r.controller->forwardSpeed(), 0.0f, 0.05f);
    const Vec3 held = r.bus->transform().position();
    r.engine.runSeconds(3.0f);
    // Measures position as well as speed, since a slow creep under full throttle could pass the
    // speed check.
    EXPECT_LT(distance(r.bus->transform().position(), held), 0.05f);
    r.controller->setHandbrake(0.0f);
    r.engine.runSeconds(3.0f);
    EXPECT_GT(r.kmh(), 5.0f);
}

// Wheel models found by name anywhere below the bus: they stay at the rig's wheels, the front
// ones turn with the steering, and all of them roll with the distance driven.
TEST(VehicleController, WheelModelsNamedBelowTheBusSteerAndRoll) {
    BusRig r;
    GameObject* body = GameObject::create("body", r.bus);
    const char* names[] = {"fl", "fr", "rl", "rr"};
    std::vector<GameObject*> models;
    for (const char* n : names) models.push_back(GameObject::create(n, body));
    // Set after the bus was made, so the models must be looked up later than its wake-up. The
    // order is front left, front right, rear left, rear right, the same as in models.
    r.controller->wheelNames = {"fl", "fr", "rl", "rr"};
    r.controller->setThrottle(0.6f);
    r.controller->setSteering(0.5f);
    r.engine.runSeconds(1.5f);

    const engine::Quat toBus = r.bus->transform().rotation().inverse();
    const engine::Vec3 fl = r.bus->transform().inverseTransformPoint(models[0]->transform().position());
    EXPECT_NEAR(fl.x, -r.controller->track * 0.5f, 0.05f);
    EXPECT_NEAR(fl.z, r.controller->frontAxle, 0.05f);
    // Turned about the vertical by the steering: the front wheel's axle turns with it, the rear
    // wheel's stays square to the bus.
    const engine::Vec3 frontAxle = toBus * models[0]->transform().right();  // rolling leaves the axle be
    const engine::Vec3 rearAxle = toBus * models[2]->transform().right();
    EXPECT_GT(r.controller->steerAngle(), 5.0f);
    // Steering right swings the axle's right end towards -Z, hence the minus. At 30 degrees the
    // axle is (0.87, 0, -0.5), and atan2(0.5, 0.87) gives 30 back.
    EXPECT_NEAR(std::atan2(-frontAxle.z, frontAxle.x) * engine::kRadToDeg, r.controller->steerAngle(), 1.0f);
    EXPECT_NEAR(rearAxle.x, 1.0f, 1e-3f);
    // Rolled forward: over three steps the rear wheel turns by the distance over its radius,
    // its top moving ahead.
    const engine::Vec3 before = toBus * models[2]->transform().up();
    // Taken once and treated as constant over the three steps; the tolerance covers the little
    // speed gained.
    const float speed = r.controller->forwardSpeed();
    r.engine.runFrames(3);
    // The bus has turned in the meantime, so its rotation is taken afresh instead of reusing
    // toBus.
    const engine::Vec3 after = r.bus->transform().rotation().inverse() * models[2]->transform().up();
    // Angle of the wheel's up vector from vertical towards the front, growing as the wheel rolls
    // forward; the expected turn is distance over radius, in radians.
    const float turned = std::atan2(after.z, after.y) - std::atan2(before.z, before.y);
    EXPECT_NEAR(turned, speed * 3 * engine::Time::kFixedDeltaTime / r.controller->wheelRadius, 0.03f);
}
