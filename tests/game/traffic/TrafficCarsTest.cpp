#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/motion/NavAgent.h"
#include "engine/motion/PathMover.h"
#include "engine/motion/WaypointPath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/traffic/DetectPlayerAhead.h"
#include "game/traffic/EnemyCars.h"
#include "game/traffic/TrafficControler.h"
#include "tests/game/support/GameFixture.h"
#include "tests/support/CaseName.h"

namespace {

using engine::GameObject;
using engine::Vec3;

class TrafficCars : public gametest::GameFixture {
protected:
    TrafficCars() { engine.addSubsystem(std::make_unique<engine::PhysicsWorld>()); }

    /// A box with a kinematic body, moved by code.
    GameObject* kinematicBox(const std::string& name, Vec3 at, Vec3 size,
                             const std::string& tag = "Untagged") {
        GameObject* o = make(name);
        o->setTag(tag);
        o->transform().setPosition(at);
        o->addComponent<engine::BoxCollider>().setSize(size);
        o->addComponent<engine::Rigidbody>().setIsKinematic(true);
        return o;
    }

    /// A traffic car at the origin facing +z, cruising at 8 m/s along a straight path, its three
    /// sensors at its front bumper (z = 2.3).
    struct Car {
        GameObject* root;
        engine::PathMover* mover;
        DetectPlayerAhead* detect;
    };
    Car car() {
        GameObject* path = make("lane");
        path->addComponent<engine::WaypointPath>().setPoints({{0, 0, 0}, {0, 0, 500}});
        GameObject* root = kinematicBox("car", {0, 0.8f, 0}, {1.8f, 1.4f, 4.3f}, "trafic");
        root->addComponent<engine::NavAgent>().setSpeed(8.0f);
        auto& mover = root->addComponent<engine::PathMover>();
        mover.setPath(path->getComponent<engine::WaypointPath>());
        auto& detect = root->addComponent<DetectPlayerAhead>();
        const float xs[3] = {-0.7f, 0.7f, 0.0f};
        GameObject** sensors[3] = {&detect.left, &detect.right, &detect.center};
        for (int i = 0; i < 3; ++i) {
            *sensors[i] = make("sensor" + std::to_string(i), root);
            (*sensors[i])->transform().setLocalPosition({xs[i], 0.0f, 2.3f});
        }
        return {root, &mover, &detect};
    }
};

struct AheadCase {
    std::string tag;            // of the body 8 m ahead of the centre sensor
    std::vector<float> speeds;  // the path speed after each frame
};
std::string caseName(const AheadCase& c) { return "Ahead_" + c.tag; }
void PrintTo(const AheadCase& c, std::ostream* os) { *os << caseName(c); }

class CarAhead : public TrafficCars, public ::testing::WithParamInterface<AheadCase> {};

TEST_P(CarAhead, PathSpeedFrameByFrame) {
    Car c = car();
    // 8 m from the centre sensor at z = 2.3 to the near face of a 12 m long body.
    kinematicBox("ahead", {0, 1.5f, 2.3f + 8.0f + 6.0f}, {2.5f, 3.0f, 12.0f}, GetParam().tag);
    std::vector<float> speeds;
    for (size_t f = 0; f < GetParam().speeds.size(); ++f) {
        engine.runFrames(1);
        speeds.push_back(c.mover->speed());
    }
    EXPECT_EQ(speeds, GetParam().speeds);
    EXPECT_EQ(c.detect->prevspeed, 8.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Traffic, CarAhead,
    ::testing::Values(
        // The bus: a stopped frame, then a frame at cruising speed, for as long as it stays.
        AheadCase{"Player", {0, 8, 0, 8, 0, 8}},
        // Another car: cruising speed all along.
        AheadCase{"trafic", {8, 8, 8, 8, 8, 8}}),
    test::ByCaseName{});

TEST_F(TrafficCars, ResumingLogsTheAgentsSpeed) {
    car();
    kinematicBox("bus", {0, 1.5f, 16.3f}, {2.5f, 3.0f, 12.0f}, "Player");
    engine.runFrames(2);
    EXPECT_EQ(engine::Log::countLine("speeeeed : 0"), 1);
}

TEST_F(TrafficCars, CarDrivesOnOnceTheBusIsOutOfRange) {
    Car c = car();
    GameObject* bus = kinematicBox("bus", {0, 1.5f, 16.3f}, {2.5f, 3.0f, 12.0f}, "Player");
    engine.runSeconds(2.0f);
    const float held = c.root->transform().position().z;
    EXPECT_LT(held, 0.5f) << "a car with the bus ahead creeps at most";
    bus->transform().setPosition({0, 1.5f, 200.0f});
    engine.runSeconds(2.0f);
    EXPECT_GT(c.root->transform().position().z, held + 8.0f);
}

// Far from the bus the sensors rest only while the car cruises: a car held by something else
// (the bus's own zones stop a car and may let it go far away) still drives on at its cruising
// speed as soon as its sensors find anything ahead, and stays held with nothing ahead.
TEST_F(TrafficCars, HeldCarFarFromTheBusResumesWhenItsSensorsFindSomething) {
    kinematicBox("bus", {0, 1.5f, -300.0f}, {2.5f, 3.0f, 12.0f}, "Player");
    Car c = car();
    engine.runFrames(1);
    c.mover->changeSpeed(0.0f);
    engine.runFrames(3);
    EXPECT_EQ(c.mover->speed(), 0.0f) << "nothing ahead: held";
    kinematicBox("wall", {0, 1.5f, 2.3f + 5.0f}, {6.0f, 3.0f, 1.0f});
    engine.runFrames(2);
    EXPECT_EQ(c.mover->speed(), 8.0f);
}

/// A dormant car: simulated body, an engine sound, and a 10 m trigger zone around it.
class SleepingCar : public TrafficCars {
protected:
    SleepingCar() {
        vehicle = make("parked");
        vehicle->transform().setPosition({0, 0.8f, 0});
        vehicle->addComponent<engine::BoxCollider>().setSize({1.8f, 1.4f, 4.3f});
        body = &vehicle->addComponent<engine::Rigidbody>();
        body->setUseGravity(false);
        sound = &vehicle->addComponent<engine::AudioSource>();
        GameObject* zone = make("zone", vehicle);
        auto& trigger = zone->addComponent<engine::BoxCollider>();
        trigger.setSize({10, 4, 10});
        trigger.setTrigger(true);
        control = &vehicle->addComponent<TrafficControler>();
        bus = kinematicBox("bus", {40, 1.5f, 0}, {2.5f, 3.0f, 12.0f}, "Player");
    }
    void busAt(float x) {
        bus->transform().setPosition({x, 1.5f, 0});
        engine.runFrames(3);
    }
    [[nodiscard]] bool awake() const { return !body->isKinematic() && sound->enabled(); }
    [[nodiscard]] bool asleep() const { return body->isKinematic() && !sound->enabled(); }

    GameObject* vehicle = nullptr;
    GameObject* bus = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::AudioSource* sound = nullptr;
    TrafficControler* control = nullptr;
};

TEST_F(SleepingCar, SleepsAfterTwoSecondsAndWakesWhileTheBusIsInItsZone) {
    engine.runSeconds(1.9f);
    EXPECT_TRUE(awake());
    engine.runSeconds(0.2f);
    EXPECT_TRUE(asleep());
    EXPECT_EQ(control->instance, vehicle);
    ASSERT_EQ(control->audioSource.size(), 1u);

    busAt(6.0f);
    EXPECT_TRUE(awake());
    busAt(40.0f);
    EXPECT_TRUE(asleep());
    busAt(6.0f);
    EXPECT_TRUE(awake());
}

TEST_F(SleepingCar, BusInsideBeforeTheSoundsAreCollectedStillEndsAsleep) {
    busAt(6.0f);
    EXPECT_FALSE(body->isKinematic());
    busAt(40.0f);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_TRUE(sound->enabled()) << "no sounds collected yet";
    busAt(6.0f);
    engine.runSeconds(2.0f);
    EXPECT_TRUE(asleep()) << "the collection puts the car to sleep with the bus inside";
}

TEST_F(TrafficCars, FireShowsOnTheFifthEntryOfTheBus) {
    GameObject* wreck = make("wreck");
    auto& zone = wreck->addComponent<engine::BoxCollider>();
    zone.setSize({6, 4, 8});
    zone.setTrigger(true);
    GameObject* fire = makeInactive("Fire", wreck);
    auto& enemy = wreck->addComponent<EnemyCars>();
    // The bus as a level has it: a tagged root body, its shell and its own traffic zone on children.
    GameObject* bus = make("bus");
    bus->setTag("Player");
    bus->transform().setPosition({40, 1.5f, 0});
    bus->addComponent<engine::Rigidbody>().setIsKinematic(true);
    make("shell", bus)->addComponent<engine::BoxCollider>().setSize({2.5f, 3.0f, 12.0f});
    auto& busZone = make("zone", bus)->addComponent<engine::BoxCollider>();
    busZone.setSize({4, 3, 16});
    busZone.setTrigger(true);
    for (int hit = 1; hit <= 6; ++hit) {
        bus->transform().setPosition({3, 1.5f, 0});
        engine.runFrames(3);
        EXPECT_EQ(enemy.EnemyHealth, 5 - hit);
        EXPECT_EQ(fire->activeSelf(), hit >= 5) << "entry " << hit;
        bus->transform().setPosition({40, 1.5f, 0});
        engine.runFrames(3);
    }
}

}  // namespace
