/*
 * Places shipped templates by name around a test bus, runs the engine for simulated time and
 * checks what their scripts do: signal lamps, stop-line messages, a car on its loop, parked and
 * damaged cars, a parking bay and the cockpit. The fixture installs the content once per test, and
 * each test asserts that this worked before placing anything. Frames must run between placing an
 * object and reading its state, because the scripts act only as the engine steps. Where a script
 * reports through the log, the captured lines are the evidence.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/motion/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene_io/SceneLoader.h"
#include "engine/vehicle/ChaseCamera.h"
#include "game/mission/HR_ExtraComponentHandling.h"
#include "game/traffic/ChowkSignalManager.h"
#include "game/traffic/EnemyCars.h"
#include "game/traffic/checkSignalForPlayer.h"
#include "tests/support/BusRig.h"

namespace {

using engine::GameObject;
using engine::Vec3;

/// The shipped templates placed from code on a flat ground, with a real bus at the origin.
struct Templates : ::testing::Test {
    // The rig is a member, so its engine exists before this body runs. An ASSERT cannot be used in
    // a constructor, hence the install result is kept in `loaded` for the tests to assert on.
    Templates() {
        engine::Prefs::openInMemory();
        engine::Log::setStdout(false);
        engine::Log::beginCapture();
        loaded = engine::SceneLoader::install(rig.engine, engine::SceneLoader::defaultContentDir()).ok();
    }
    ~Templates() override { engine::Log::endCapture(); }

    // A template that cannot be made is reported with EXPECT, since ASSERT does not compile in a
    // function that returns a value; the caller then gets null.
    GameObject* place(const std::string& name, Vec3 at) {
        GameObject* o = engine::Resources::instantiate(name);
        EXPECT_NE(o, nullptr) << name;
        if (o) o->transform().setPosition(at);
        return o;
    }
    // A lamp counts as lit when it is active in the hierarchy and its emission channels add up to
    // more than 0.5: (0.6, 0, 0) is lit, (0.1, 0.1, 0.1) is not. Without a renderer it counts as
    // black, so dark.
    [[nodiscard]] static bool glows(const GameObject* lamp) {
        const auto* r = lamp->getComponent<engine::MeshRenderer>();
        const engine::Color e = r ? r->material().emission : engine::Color::black();
        return lamp->activeInHierarchy() && e.r + e.g + e.b > 0.5f;
    }

    // The tests' distances are laid out from this point: the wreck at z = -184 is 16 m ahead in
    // the same lane, the crossing at z = -120 is 80 m ahead.
    test::BusRig rig{{2, 0.9f, -200}};
    bool loaded = false;
};

TEST_F(Templates, IntersectionLampsLightInTurn) {
    ASSERT_TRUE(loaded);
    GameObject* chowk = place("Intersection4", {0, 0, 0});
    rig.engine.runFrames(1);
    // Children 0, 1 and 2 of an arm are its red, middle and green lamps. At the start arm 0 alone
    // has green and the other three show red.
    for (int a = 0; a < 4; ++a) {
        const GameObject* arm = chowk->child(a);
        EXPECT_EQ(glows(arm->child(0)), a != 0) << "arm " << a << " red";
        EXPECT_EQ(glows(arm->child(2)), a == 0) << "arm " << a << " green";
        EXPECT_NE(arm->findChild("StopLine"), nullptr);
        EXPECT_TRUE(arm->findChild("StopLine")->compareTag("sigstop"));
    }
    // Just past the 10 s phase, the middle lamp is lit both on arm 0, which had green, and on arm
    // 1, which had red.
    rig.engine.runSeconds(10.1f);
    EXPECT_TRUE(glows(chowk->child(0)->child(1)));
    EXPECT_TRUE(glows(chowk->child(1)->child(1)));

    // Placed 100 m away while the first crossing is past its tenth second; arm 0 showing green
    // here means the cycle counts from the crossing's own start.
    GameObject* three = place("Intersection3", {100, 0, 0});
    rig.engine.runFrames(1);
    EXPECT_EQ(three->getComponent<ChowkSignalManager>()->signalChowkType, 3);
    EXPECT_TRUE(glows(three->child(0)->child(2)));
}

TEST_F(Templates, BusReportsTheRedOfTheStopLineAhead) {
    ASSERT_TRUE(loaded);
    // Arm 0 takes the traffic arriving from -z in the lane at x = 2; its stop line is 6 m short
    // of the crossing's centre. Red from second 10 + 3 on.
    place("Intersection4", {0, 0, -120});
    GameObject* cockpit = place("BusCockpit", {0, 0, 0});
    cockpit->setParent(rig.bus, false);
    // 10 s and then 3 s pass before arm 0 turns red, so 13.5 s is half a second into it. The bus
    // has not been driven yet and is still about 74 m from the stop line.
    rig.engine.runSeconds(13.5f);
    EXPECT_TRUE(engine::Log::hasLine("chalta reh"));
    EXPECT_FALSE(engine::Log::hasLine("stop now"));
    rig.controller->setThrottle(0.5f);
    // The frame cap only ends the wait; the test fails through the check below, which needs the
    // second message in the log by the time the loop stops.
    for (int f = 0; f < 1500 && !engine::Log::hasLine("stop now"); ++f) rig.engine.runFrames(1);
    EXPECT_TRUE(engine::Log::hasLine("ruk jao"));
}

TEST_F(Templates, TrafficCarDrivesItsLoopAndHoldsForTheBus) {
    ASSERT_TRUE(loaded);
    GameObject* traffic = place("TrafficCar", {0, 0, 0});
    GameObject* car = traffic->findChild("Car");
    ASSERT_TRUE(car->compareTag("trafic"));
    rig.engine.runSeconds(3.0f);
    const Vec3 p = car->transform().position();
    // At 8 m/s the car covers at most 24 m in 3 s. The straight-line distance can be shorter than
    // the path driven, so 15 m is enough.
    EXPECT_GT((p - Vec3{2, 0, -58}).length(), 15.0f) << "driving";
    EXPECT_NEAR(car->getComponent<engine::NavAgent>()->speed(), 8.0f, 1e-4f);

    // The bus in the lane, 6 m ahead of the car's sensors: the car waits.
    rig.bus->transform().setPosition(p + car->transform().forward() * 14.0f + Vec3{0, 0.9f, 0});
    rig.engine.runSeconds(3.0f);
    // Driving freely it would cover about 24 m in these 3 s; less than 8 m means it held, with
    // some room for stopping.
    EXPECT_LT((car->transform().position() - p).length(), 8.0f);
}

TEST_F(Templates, ParkedCarSleepsAndTheDamagedCarBurns) {
    ASSERT_TRUE(loaded);
    GameObject* parked = place("ParkedCar", {20, 0.1f, 0});
    GameObject* wreck = place("DamageableCar", {-20, 0, 0});
    rig.engine.runSeconds(2.2f);
    EXPECT_TRUE(parked->getComponent<engine::Rigidbody>()->isKinematic());
    // Nothing has run into this car, so time alone must not light the fire.
    EXPECT_FALSE(wreck->findChild("Fire")->activeSelf());
}

// The shipped wreck at the kerb, run into head-on by the real bus, backed off and run into again:
// the fire shows on the fifth run, not before.
TEST_F(Templates, DamagedCarBurnsOnTheFifthTimeTheBusRunsIntoIt) {
    ASSERT_TRUE(loaded);
    GameObject* wreck = place("DamageableCar", {2, 0, -184});
    auto* enemy = wreck->getComponent<EnemyCars>();
    ASSERT_NE(enemy, nullptr);
    const GameObject* fire = wreck->findChild("Fire");
    for (int run = 1; run <= 5; ++run) {
        rig.controller->setThrottle(0.6f);
        // Each run must cost exactly one point: run 1 waits for 4, run 5 for 0. If a run took two
        // at once, the awaited value would be skipped and the wait would time out at 12 s.
        const float t = rig.runUntil([&] { return enemy->EnemyHealth == 5 - run; }, 12.0f);
        ASSERT_LT(t, 12.0f) << "run " << run << ": the bus never reached the car";
        rig.runUntil([&] { return rig.controller->forwardSpeed() < 0.1f; }, 5.0f);  // against its body
        EXPECT_EQ(fire->activeSelf(), run == 5) << "run " << run;
        // Reverses for 4 s, brakes to a standstill and releases the brake, so that the next
        // approach is a separate run from a clear distance. The z check confirms the gap.
        rig.controller->setThrottle(-0.6f);
        rig.engine.runSeconds(4.0f);
        rig.controller->setThrottle(0.0f);
        rig.controller->setBrake(1.0f);
        rig.runUntil([&] { return std::fabs(rig.controller->forwardSpeed()) < 0.1f; }, 5.0f);
        rig.controller->setBrake(0.0f);
        EXPECT_LT(rig.bus->transform().position().z, -190.0f) << "backed off after run " << run;
    }
    EXPECT_TRUE(fire->activeSelf());
}

TEST_F(Templates, BayHasFourCornerSensorsAndABlinkingMarker) {
    ASSERT_TRUE(loaded);
    GameObject* bay = place("ParkingBay", {30, 0, 30});
    for (int i = 1; i <= 4; ++i) {
        const GameObject* s = bay->findChild("Sensors/Sensor" + std::to_string(i));
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->compareTag("park" + std::to_string(i)));
        EXPECT_TRUE(s->getComponent<engine::BoxCollider>()->isTrigger());
    }
    rig.engine.runFrames(1);
    const GameObject* marker = bay->findChild("Marker");
    EXPECT_FALSE(marker->child(0)->activeSelf());
    // The marker's two children take turns: child 0 is hidden after the first frame, child 1 about
    // half a second later.
    rig.engine.runSeconds(0.55f);
    EXPECT_FALSE(marker->child(1)->activeSelf());
}

TEST_F(Templates, CockpitFollowsTheBusAndTheCameraButton) {
    ASSERT_TRUE(loaded);
    GameObject* cockpit = place("BusCockpit", {0, 0, 0});
    cockpit->setParent(rig.bus, false);
    GameObject* coin = place("Coin", {5, 0, 5});
    auto& camera = GameObject::create("camera")->addComponent<engine::ChaseCamera>();
    camera.target = rig.bus;
    rig.controller->setThrottle(1.0f);
    rig.engine.runSeconds(2.0f);
    auto* extras = HR_ExtraComponentHandling::Instance();
    ASSERT_NE(extras, nullptr);
    EXPECT_EQ(extras->playerHandler, rig.controller);
    EXPECT_GT(extras->KMHNeedleRotation, 3.0f);
    EXPECT_GT(extras->RPMNeedleRotation, 13.0f);
    // One change from the starting view swaps the driver figure for the hands.
    camera.changeCamera();
    EXPECT_FALSE(cockpit->findChild("Driver")->activeSelf());
    EXPECT_TRUE(cockpit->findChild("Hands")->activeSelf());
    extras->ActivateWiper(true);
    rig.engine.runSeconds(0.3f);
    EXPECT_GT(
        engine::Quat::angle(cockpit->findChild("WiperLeft")->transform().localRotation(), engine::Quat{}),
        5.0f);
    // Measured against a quarter turn about x, the pose taken as the coin's rest, so any spin
    // beyond 1 degree counts.
    EXPECT_GT(
        engine::Quat::angle(coin->child(0)->transform().localRotation(), engine::Quat::euler({90, 0, 0})),
        1.0f);
}

}  // namespace
