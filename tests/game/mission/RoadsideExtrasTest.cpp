/*
 * Checks the things around the drive: a roadside passenger who walks to the bus and pays, the
 * cockpit extras of the real bus, and two spinning objects. RoadsidePassenger builds a standing
 * bus with a door and a walker, and its tests run frames and then read the cash, the passenger
 * count and the walker's position. Cockpit puts needles, driver, hands and wipers on the bus of
 * BusRig and joins them to HR_ExtraComponentHandling, so tests set throttle, steering or camera
 * and compare the resulting rotations and flags. The spinner test sets a turn that ignores the
 * time scale against one that stops with it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipAnimation.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/ChaseCamera.h"
#include "game/mission/HR_ExtraComponentHandling.h"
#include "game/mission/RotateCoin.h"
#include "game/mission/characterMovement.h"
#include "game/mission/checkparking.h"
#include "game/mission/rotateTyres.h"
#include "game/saved/PrefKeys.h"
#include "tests/game/support/GameFixture.h"
#include "tests/support/BusRig.h"
#include "tests/support/FieldSetter.h"

namespace {

using engine::GameObject;
using engine::Vec3;

/// A bus (its shell collider on a child of the tagged root) whose door stands 1 m beside its
/// flank, and a roadside passenger 8 m away on the door's side.
class RoadsidePassenger : public gametest::GameFixture {
protected:
    RoadsidePassenger() {
        engine.addSubsystem(std::make_unique<engine::PhysicsWorld>());
        GameObject* bus = make("bus");
        bus->setTag("Player");
        bus->addComponent<engine::Rigidbody>().setIsKinematic(true);
        GameObject* shell = make("shell", bus);
        shell->transform().setLocalPosition({0, 1.5f, 0});
        // Half of 2.5 puts the flank at x = 1.25, which is the face the walker's probe has to
        // meet.
        shell->addComponent<engine::BoxCollider>().setSize({2.5f, 3.0f, 12.0f});
        make("door", bus)->setTag("door");
        bus->findChild("door")->transform().setLocalPosition({2.25f, 0, 3});

        engine::World::Batch batch;  // the clips are set before the animations wake, as a scene load does
        walker = make("walker");
        walker->transform().setPosition({10, 0, 3});
        walker->transform().setForward({-1, 0, 0});  // towards the bus
        test::setField(walker->addComponent<engine::ClipAnimation>(), "clips",
                       test::strings({"Move_Walk225 1.0 loop"}));
        dollar = make("dollar");
        test::setField(dollar->addComponent<engine::ClipAnimation>(), "clips", test::strings({"coins 1.0"}));
        cash = &make("cash")->addComponent<engine::ui::Text>();
        auto& mover = walker->addComponent<characterMovement>();
        mover.dollar = dollar;
        mover.cashtext = cash;
        PrefKeys::cash.set(250);
        // The count is static and would otherwise carry over from an earlier test.
        checkparking::passengerloadcount = 0;
    }

    GameObject* walker = nullptr;
    GameObject* dollar = nullptr;
    engine::ui::Text* cash = nullptr;
};

TEST_F(RoadsidePassenger, PaysOnceOnReachingTheBusAndDisappears) {
    engine.runFrames(1);
    EXPECT_TRUE(walker->getComponent<engine::ClipAnimation>()->isPlaying("Move_Walk225"));
    int frames = 1;
    // The limit keeps a walker that never arrives from holding up the run; the frame count checked
    // below then fails instead.
    while (walker->activeSelf() && frames < 300) {
        engine.runFrames(1);
        ++frames;
    }
    // 0.06 m a frame from 10 m out until the 1 m probe meets the flank at x = 1.25.
    EXPECT_NEAR(frames, (10.0f - 2.25f) / 0.06f, 2.0f);
    // The fare is 1000 on top of the stored 250.
    EXPECT_EQ(PrefKeys::cash.get(), 1250);
    EXPECT_EQ(cash->text(), "1250");
    EXPECT_EQ(checkparking::passengerloadcount, 1);
    EXPECT_TRUE(dollar->getComponent<engine::ClipAnimation>()->isPlaying());
    engine.runFrames(50);
    EXPECT_EQ(PrefKeys::cash.get(), 1250) << "paid once";
}

TEST_F(RoadsidePassenger, FacingAwayWalksToTheDoorButNeverPays) {
    // The probe follows the facing and the walk follows the door, so turned away the walker still
    // arrives but never detects the bus. 300 frames of 0.06 m are 18 m, more than twice the 7.75 m
    // needed.
    walker->transform().setForward({1, 0, 0});
    engine.runFrames(300);
    EXPECT_TRUE(walker->activeSelf());
    // The tolerance is a little more than one step of 0.06 m, as the walker may stop or swing
    // within a step of the door.
    EXPECT_LT((walker->transform().position() - Vec3{2.25f, 0, 3}).length(), 0.07f) << "at the door";
    EXPECT_EQ(PrefKeys::cash.get(), 250);
    EXPECT_EQ(checkparking::passengerloadcount, 0);
}

TEST_F(RoadsidePassenger, StandsStillWithoutADoor) {
    // An inactive door gives the walker nothing to head for, so it must not move at all.
    GameObject::find("door")->setActive(false);
    engine.runFrames(20);
    EXPECT_EQ(walker->transform().position(), (Vec3{10, 0, 3}));
}

TEST(CockpitNeedles, AnglesOfTheGauges) {
    // The flag selects miles: 100 km/h x 0.62 = 62 degrees, against 100 degrees when it is false.
    EXPECT_FLOAT_EQ(HR_ExtraComponentHandling::speedNeedleAngle(100.0f, true), 62.0f);
    EXPECT_FLOAT_EQ(HR_ExtraComponentHandling::speedNeedleAngle(100.0f, false), 100.0f);
    // One degree for every 50 rpm: 900 / 50 = 18.
    EXPECT_FLOAT_EQ(HR_ExtraComponentHandling::rpmNeedleAngle(900.0f), 18.0f);
}

/// The real bus with its cockpit: needles, driver, hands and two wipers.
struct Cockpit : test::BusRig {
    Cockpit() {
        engine::Prefs::openInMemory();
        needle = engine::GameObject::create("speed needle", bus);
        // The x and y angles are given values so that a test can see that turning the needle
        // changes only z.
        needle->transform().setLocalEulerAngles({10, 20, 0});
        rpm = engine::GameObject::create("rpm needle", bus);
        driver = engine::GameObject::create("driver", bus);
        hands = engine::GameObject::create("hands", bus);
        extras = &bus->addComponent<HR_ExtraComponentHandling>();
        extras->needleSprite = needle;
        extras->rpmNeedleSprite = rpm;
        extras->Driver = driver;
        extras->hands = hands;
        for (int i = 0; i < 2; ++i) {
            auto& a = engine::GameObject::create("wiper" + std::to_string(i), bus)
                          ->addComponent<engine::Animator>();
            // The first wiper begins on and the second off. Opposite states let a test tell
            // flipping each wiper from setting both to one value.
            test::setField(a, "parameters", test::strings({i == 0 ? "wiperactive=true" : "wiperactive"}));
            extras->wipers.push_back(&a.gameObject());
        }
        // Runs the start steps, so the extras have their links to the bus before a test reads
        // them.
        engine.runFrames(1);
    }
    [[nodiscard]] bool wiper(int i) const {
        return extras->wipers[i]->getComponent<engine::Animator>()->getBool("wiperactive");
    }

    // Rotations are compared by the angle between them, since one rotation can be written as
    // several different sets of Euler angles.
    static float angleTo(engine::Quat a, engine::Quat b) { return engine::Quat::angle(a, b); }

    engine::GameObject* needle = nullptr;
    engine::GameObject* rpm = nullptr;
    engine::GameObject* driver = nullptr;
    engine::GameObject* hands = nullptr;
    HR_ExtraComponentHandling* extras = nullptr;
};

TEST(CockpitNeedles, FollowTheBusInMilesAndRpm) {
    Cockpit c;
    EXPECT_EQ(HR_ExtraComponentHandling::Instance(), c.extras);
    EXPECT_EQ(c.extras->playerHandler, c.controller);
    c.controller->setSpeedUnit(engine::SpeedUnit::MilesPerHour);
    c.controller->setThrottle(1.0f);
    c.engine.runSeconds(4.0f);
    // Worked out from the speed in m/s and not from the controller's displayed speed, which is in
    // miles here. Converting that a second time would give 0.62 x 0.62, about 0.38 of the km/h
    // value.
    const float kmh = std::abs(c.controller->forwardSpeed()) * 3.6f;
    // Makes sure the bus is really moving; at a standstill a wrong factor would go unnoticed.
    ASSERT_GT(kmh, 15.0f);
    EXPECT_NEAR(c.extras->KMHNeedleRotation, kmh * 0.62f, 1e-3f) << "converted once, from km/h";
    EXPECT_NEAR(c.extras->RPMNeedleRotation, c.controller->engineRPM() / 50.0f, 1e-3f);
    // The needle turns by the negative of the stored angle, about z.
    EXPECT_LT(Cockpit::angleTo(c.needle->transform().localRotation(),
                               engine::Quat::euler({10, 20, -c.extras->KMHNeedleRotation})),
              0.01f)
        << "x and y of the needle are kept";
    EXPECT_LT(Cockpit::angleTo(c.rpm->transform().localRotation(),
                               engine::Quat::euler({0, 0, -c.extras->RPMNeedleRotation})),
              0.01f);
}

TEST(CockpitNeedles, SpeedNeedleTurnsWithoutAnEngineNeedle) {
    Cockpit c;
    c.extras->rpmNeedleSprite = nullptr;
    // The value held when the needle was removed has to stay as it is while the engine speeds up.
    const float idle = c.extras->RPMNeedleRotation;
    c.controller->setThrottle(1.0f);
    c.engine.runSeconds(2.0f);
    EXPECT_GT(c.extras->KMHNeedleRotation, 1.0f);
    EXPECT_EQ(c.extras->RPMNeedleRotation, idle);
}

TEST(CockpitExtras, SteeringWheelTurnsWithTheFrontWheelsBothWays) {
    Cockpit c;
    engine::GameObject* wheel = engine::GameObject::create("steering wheel", c.bus);
    c.extras->steeringWheel = wheel;
    // Both directions are tried, because a lost sign would still pass with a right turn alone.
    for (float steer : {1.0f, -1.0f}) {
        c.controller->setSteering(steer);
        c.engine.runSeconds(1.0f);
        const float wheels = c.controller->steerAngle();
        // An angle above 5 degrees rules out a match between two wheels that have barely turned.
        ASSERT_GT(std::abs(wheels), 5.0f) << steer;
        ASSERT_EQ(wheels > 0, steer > 0);
        // Turned about the column (its own y) by the ratio, clockwise to the driver for a right turn.
        EXPECT_LT(
            Cockpit::angleTo(wheel->transform().localRotation(),
                             engine::Quat::euler({0, wheels * HR_ExtraComponentHandling::kSteeringRatio, 0})),
            0.01f)
            << steer;
    }
}

TEST(CockpitExtras, CameraButtonSwitchesDriverAndHands) {
    Cockpit c;
    // The extras are never called directly in this test; changing the camera has to reach them by
    // itself.
    auto& camera = engine::GameObject::create("camera")->addComponent<engine::ChaseCamera>();
    camera.target = c.bus;
    camera.changeCamera();  // first-person: the driver goes, the hands show
    EXPECT_FALSE(c.driver->activeSelf());
    EXPECT_TRUE(c.hands->activeSelf());
    camera.changeCamera();  // top view: no change
    EXPECT_FALSE(c.driver->activeSelf());
    camera.changeCamera();  // back to third-person
    EXPECT_TRUE(c.driver->activeSelf());
    EXPECT_FALSE(c.hands->activeSelf());
}

TEST(CockpitExtras, WipersToggleOnEveryCallWhateverTheArgument) {
    Cockpit c;
    // Wiper 0 was on and wiper 1 off, so one call swaps them, while isWiperActive goes from false
    // to true.
    c.extras->ActivateWiper(true);
    EXPECT_FALSE(c.wiper(0));
    EXPECT_TRUE(c.wiper(1));
    EXPECT_TRUE(c.extras->isWiperActive);
    c.extras->ActivateWiper(true);
    EXPECT_TRUE(c.wiper(0));
    EXPECT_FALSE(c.wiper(1)) << "two calls leave the wipers as they were";
    // The third call passes false and has the same effect on the wipers as the first, which passed
    // true, so only the number of calls matters.
    c.extras->ActivateWiper(false);
    EXPECT_FALSE(c.wiper(0));
    EXPECT_FALSE(c.extras->isWiperActive);
}

TEST(CockpitExtras, InstanceIsForgottenWithItsBus) {
    {
        // The inner block ends the life of the bus, so the static pointer can be checked after its
        // object is gone.
        Cockpit c;
        ASSERT_EQ(HR_ExtraComponentHandling::instance, c.extras);
    }
    EXPECT_EQ(HR_ExtraComponentHandling::instance, nullptr);
}

class Spinners : public gametest::GameFixture {};

TEST_F(Spinners, TyreTurnsWhilePausedCoinDoesNot) {
    GameObject* tyre = make("tyre");
    tyre->addComponent<rotateTyres>();
    GameObject* coin = make("coin");
    coin->addComponent<RotateCoin>().rotationvalue = 3.0f;
    engine.runFrames(10);
    // 500 degrees in 10 frames is 50 a frame about x. The coin turns by its rotationvalue about z,
    // 10 x 3 = 30 degrees.
    EXPECT_LT(engine::Quat::angle(tyre->transform().localRotation(), engine::Quat::euler({500, 0, 0})),
              0.01f);
    EXPECT_LT(engine::Quat::angle(coin->transform().localRotation(), engine::Quat::euler({0, 0, 30})), 0.01f);
    // With the time scale at 0 frames still run: the tyre goes on from 500 to 1000 degrees and the
    // coin stays at 30.
    engine::Time::setTimeScale(0.0f);
    engine.runFrames(10);
    EXPECT_LT(engine::Quat::angle(tyre->transform().localRotation(), engine::Quat::euler({1000, 0, 0})),
              0.01f);
    EXPECT_LT(engine::Quat::angle(coin->transform().localRotation(), engine::Quat::euler({0, 0, 30})), 0.01f);
}

}  // namespace
