#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/motion/NavAgent.h"
#include "engine/motion/PathMover.h"
#include "engine/motion/WaypointPath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/traffic/DetectPlayerAhead.h"
#include "game/traffic/checkSignalForPlayer.h"
#include "tests/game/traffic/SignalFixture.h"
#include "tests/support/BusRig.h"

namespace {

using engine::GameObject;
using engine::Vec3;

/// A real bus in the right-hand lane of a straight road (x = 2, heading +z) towards a four-arm
/// intersection whose arm 2 faces it with a stop line at z = 25; a traffic car drives a lane
/// loop round a block, its first leg the bus's lane, starting 80 m behind the bus.
struct RedLightWithTraffic : test::BusRig {
    RedLightWithTraffic() : test::BusRig({2, 0.9f, 0}) {
        engine::Log::setStdout(false);
        engine::Log::beginCapture();
        chowk.stopLine(2, {0, 1, 25});

        GameObject* front = GameObject::create("signal sensor", bus);
        front->transform().setLocalPosition({0, 1.5f, 6.0f});
        signal = &front->addComponent<checkSignalForPlayer>();
        signal->distance = 12.0f;
        signal->distance1 = 1.0f;

        GameObject* lane = GameObject::create("loop");
        auto& path = lane->addComponent<engine::WaypointPath>();
        path.setPoints({{0, 0, -80}, {0, 0, 80}, {40, 0, 80}, {40, 0, -80}});
        path.setLaneOffset(2.0f, true);

        car = GameObject::create("traffic car");
        car->setTag("trafic");
        car->transform().setPosition(path.point(0));
        auto& box = car->addComponent<engine::BoxCollider>();
        box.setSize({1.8f, 1.4f, 4.3f});
        box.setCenter({0, 0.8f, 0});
        car->addComponent<engine::Rigidbody>().setIsKinematic(true);
        car->addComponent<engine::NavAgent>().setSpeed(8.0f);
        auto& mover = car->addComponent<engine::PathMover>();
        mover.setPath(&path);
        mover.setLoopType(engine::PathMover::LoopType::Loop);
        auto& detect = car->addComponent<DetectPlayerAhead>();
        const float xs[3] = {-0.7f, 0.7f, 0.0f};
        GameObject** sensors[3] = {&detect.left, &detect.right, &detect.center};
        for (int i = 0; i < 3; ++i) {
            *sensors[i] = GameObject::create("sensor", car);
            (*sensors[i])->transform().setLocalPosition({xs[i], 0.8f, 2.3f});
        }
        // The driver below holds the brake at the red until the light changes: a semi-automatic
        // gearbox's driver. With the automatic gearbox a brake held at a standstill backs the bus
        // up into the car behind, so the fixture names its gearbox instead of taking the store's.
        controller->setSemiAutomatic(true);
        t0 = engine::Time::time();
    }
    ~RedLightWithTraffic() { engine::Log::endCapture(); }

    [[nodiscard]] bool armRed() const { return chowk.lamp(2) == 'R'; }

    /// The driver: brakes for a red light once the stop line is reported ahead, drives otherwise.
    void driveUntil(double seconds) {
        while (engine::Time::time() - t0 < seconds) {
            const bool stop = signal->detctSignal && armRed();
            controller->setInputs(0.0f, stop ? 0.0f : 0.4f, stop ? 1.0f : 0.0f, 0.0f);
            engine.runFrames(1);
        }
    }
    [[nodiscard]] float busRear() const { return bus->transform().position().z - 5.75f; }
    [[nodiscard]] float carFront() const { return car->transform().position().z + 2.15f; }

    // Green 10 s, yellow 3 s, red 6 s: arm 2 is red for the first 19 s, then yellow and green.
    trafficfixture::Intersection chowk{4, 4, 10.0f, 3.0f, 6.0f};
    checkSignalForPlayer* signal = nullptr;
    GameObject* car = nullptr;
    double t0 = 0.0;
};

TEST(IntersectionTraffic, BusWaitsAtTheRedWhileTheCarBehindStopsForIt) {
    RedLightWithTraffic s;
    const float carStart = s.car->transform().position().z;

    s.driveUntil(14.0);
    ASSERT_TRUE(s.armRed());
    EXPECT_LT(std::abs(s.controller->forwardSpeed()), 0.2f) << "the bus waits";
    EXPECT_LT(s.bus->transform().position().z + 6.0f, 25.0f) << "before the stop line";
    EXPECT_EQ(engine::Log::countLine("ruk jao"), 1);
    EXPECT_GT(s.car->transform().position().z, carStart + 50.0f) << "the car drove its lane up to the bus";
    const float gap = s.busRear() - s.carFront();
    EXPECT_GT(gap, 4.0f);
    EXPECT_LT(gap, 10.0f) << "the car stands right behind the bus";

    const float held = s.car->transform().position().z;
    s.driveUntil(18.5);
    EXPECT_TRUE(s.armRed());
    EXPECT_LT(s.car->transform().position().z - held, 1.0f) << "the car stays behind the waiting bus";
    EXPECT_EQ(engine::Log::countLine("gameover"), 0) << "the bus never crossed on red";

    s.driveUntil(34.0);
    EXPECT_EQ(engine::Log::countLine("gameover not"), 1) << "crossed on green";
    EXPECT_GT(s.bus->transform().position().z, 30.0f);
    EXPECT_GT(s.car->transform().position().z, held + 15.0f) << "the car drives on behind the bus";
}

}  // namespace
