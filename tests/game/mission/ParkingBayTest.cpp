/*
 * Stands a vehicle in a bay and checks how checkparking fills its bar, finishes the bay and passes
 * the result on to GameCompleteScript. The vehicle overlaps all four corner sensors from the
 * start, so filling begins within a few frames without any driving. Tests then switch sensors off
 * and on or move other objects by hand, and run frames to let the contacts and the bar follow.
 * Further tests use the same vehicle for waiting traffic and for an obstacle that ends the level.
 * The last one steps through the cycle of ParkingAnimScript frame by frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/motion/NavAgent.h"
#include "engine/motion/PathMover.h"
#include "engine/motion/WaypointPath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/vehicle/RigidbodyPause.h"
#include "engine/vehicle/VehicleEngineAudio.h"
#include "game/mission/GameCompleteScript.h"
#include "game/mission/ParkingAnimScript.h"
#include "game/mission/checkparking.h"
#include "game/traffic/DetectPlayerAhead.h"
#include "tests/game/support/GameFixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;

/// A vehicle with the bay checker standing in a bay whose four corner sensors overlap it; a
/// sensor is "left" by switching it off, which ends its contact at once.
class ParkingBay : public gametest::GameFixture {
protected:
    ParkingBay() {
        // Contacts between the vehicle and the sensors come from this subsystem, so it is added
        // before the bodies are built.
        engine.addSubsystem(std::make_unique<engine::PhysicsWorld>());
        controls = make("controls");
        bar = &makeInactive("bar")->addComponent<engine::ui::Image>();
        // framesUntilFilling() takes anything above 0 as the start of a fill, so the bar has to
        // begin empty.
        bar->setFillAmount(0.0f);
        gamecond = &make("complete")->addComponent<GameCompleteScript>();

        vehicle = make("vehicle");
        vehicle->setTag("Player");
        vehicle->transform().setPosition({0, 1.5f, 0});
        // Centred at height 1.5, the box reaches x = -1.25 to 1.25 and z = -6 to 6. The 1 m
        // sensors at x = -1 and 1, z = -5 and 5 therefore overlap it without the vehicle moving.
        vehicle->addComponent<engine::BoxCollider>().setSize({2.5f, 3.0f, 12.0f});
        vehicle->addComponent<engine::Rigidbody>().setIsKinematic(true);
        pause = &vehicle->addComponent<engine::RigidbodyPause>();
        engineAudio = &vehicle->addComponent<engine::VehicleEngineAudio>();
        GameObject* seated = make("Passenger", vehicle);
        // The seated figures begin hidden; finishing the bay is what shows them.
        for (int i = 0; i < 2; ++i) makeInactive("seated" + std::to_string(i), seated);
        park = &vehicle->addComponent<checkparking>();
        park->parkingbar = &bar->gameObject();
        park->controls = controls;
        park->gamecond = gamecond;

        // Two levels below the bay object, as the bay template lays them out.
        GameObject* sensors = make("sensors", make("bay"));
        const Vec3 corners[4] = {{-1, 0.5f, 5}, {1, 0.5f, 5}, {-1, 0.5f, -5}, {1, 0.5f, -5}};
        // The tags count from 1 and the array from 0, so sensor[2] carries the tag "park3".
        for (int i = 0; i < 4; ++i) {
            sensor[i] = make("sensor" + std::to_string(i + 1), sensors);
            sensor[i]->setTag("park" + std::to_string(i + 1));
            sensor[i]->transform().setPosition(corners[i]);
            auto& c = sensor[i]->addComponent<engine::BoxCollider>();
            c.setSize({1, 1, 1});
            c.setTrigger(true);
        }
    }

    /// Frames until the bar first moves (at most `limit`); -1 when it never does.
    int framesUntilFilling(int limit) {
        for (int f = 1; f <= limit; ++f) {
            engine.runFrames(1);
            // Checked after the frame has run, so the returned number includes the frame that made
            // the first step of the fill.
            if (bar->fillAmount() > 0.0f) return f;
        }
        return -1;
    }
    // The end of the bay is read from the controls being switched off, so a test that switches
    // them on again also clears this answer.
    [[nodiscard]] bool bayDone() const { return !controls->activeSelf(); }

    GameObject* controls = nullptr;
    engine::ui::Image* bar = nullptr;
    GameCompleteScript* gamecond = nullptr;
    GameObject* vehicle = nullptr;
    engine::RigidbodyPause* pause = nullptr;
    engine::VehicleEngineAudio* engineAudio = nullptr;
    checkparking* park = nullptr;
    GameObject* sensor[4] = {};
};

TEST_F(ParkingBay, FullAfterTwentyFramesAndDoneOnTheTwentyFirst) {
    ASSERT_GT(framesUntilFilling(10), 0);
    // The frame the four sensors held filled the first twentieth.
    for (int f = 2; f <= 20; ++f) engine.runFrames(1);
    // One frame in framesUntilFilling() and 19 in the loop make 20 steps of a twentieth each. A
    // full bar alone does not finish the bay; that takes one more frame.
    EXPECT_EQ(bar->fillAmount(), 1.0f);
    EXPECT_FALSE(bayDone());

    engine.runFrames(1);
    EXPECT_TRUE(bayDone());
    EXPECT_EQ(bar->fillAmount(), 0.0f);
    EXPECT_TRUE(vehicle->findChild("Passenger/seated0")->activeSelf());
    EXPECT_TRUE(vehicle->findChild("Passenger/seated1")->activeSelf());
    EXPECT_TRUE(pause->paused());
    EXPECT_FALSE(engineAudio->enabled());
    EXPECT_TRUE(park->done);

    // The two checks lie on either side of the delay: 1.4 s is too early, and 1.4 + 0.2 = 1.6 s is
    // past 1.5 s.
    engine.runSeconds(1.4f);
    EXPECT_FALSE(gamecond->done);
    engine.runSeconds(0.2f);
    EXPECT_TRUE(gamecond->done) << "the level completes 1.5 s after the bay is done";
}

TEST_F(ParkingBay, NoSecondFillUntilASensorIsLeft) {
    ASSERT_GT(framesUntilFilling(10), 0);
    // The first filling frame plus these 20 make 21, the frame on which the bay is done.
    engine.runFrames(20);
    ASSERT_TRUE(bayDone());
    controls->setActive(true);

    EXPECT_EQ(framesUntilFilling(60), -1) << "still on all four sensors: the same stay never fires again";
    // Leaving a single sensor for two frames is enough to allow another fill; the other three stay
    // in contact throughout.
    sensor[1]->setActive(false);
    engine.runFrames(2);
    sensor[1]->setActive(true);
    EXPECT_GT(framesUntilFilling(10), 0);
}

TEST_F(ParkingBay, LeavingASensorEmptiesTheBarAndThreeNeverFill) {
    ASSERT_GT(framesUntilFilling(10), 0);
    // 1 + 10 steps of a twentieth give 0.55, just over the half checked next.
    engine.runFrames(10);
    ASSERT_GT(bar->fillAmount(), 0.5f);
    sensor[2]->setActive(false);
    engine.runFrames(1);
    EXPECT_EQ(bar->fillAmount(), 0.0f);
    EXPECT_FALSE(park->parkingcomplete);
    EXPECT_TRUE(park->park1 && park->park2 && park->park4) << "the others keep their flags";

    EXPECT_EQ(framesUntilFilling(60), -1);
    EXPECT_FALSE(bayDone());
}

TEST_F(ParkingBay, TrafficCarInTheZoneWaitsAndDrivesOnAtItsEarlierSpeed) {
    GameObject* zone = make("zone", vehicle);
    auto& trigger = zone->addComponent<engine::BoxCollider>();
    // The zone reaches 4 m to each side of the vehicle. A car at x = 3 is inside it but clear of
    // the vehicle's own flank at 1.25, and one at x = 30 is well outside.
    trigger.setSize({8, 3, 20});
    trigger.setTrigger(true);
    GameObject* lane = make("lane");
    lane->addComponent<engine::WaypointPath>().setPoints({{30, 0, 0}, {30, 0, 500}});
    GameObject* car = make("car");
    car->setTag("trafic");
    car->transform().setPosition({30, 0.8f, 0});
    car->addComponent<engine::BoxCollider>().setSize({1.8f, 1.4f, 4.3f});
    car->addComponent<engine::Rigidbody>().setIsKinematic(true);
    auto& agent = car->addComponent<engine::NavAgent>();
    agent.setSpeed(6.0f);
    car->addComponent<engine::PathMover>().setPath(lane->getComponent<engine::WaypointPath>());
    // Lets the car settle on its lane outside the zone, so that it has a speed of 6 when it is
    // moved in.
    engine.runFrames(5);

    car->transform().setPosition({3, 0.8f, 0});
    engine.runFrames(2);
    EXPECT_EQ(agent.speed(), 0.0f);
    // The speed on entering is kept here while the car waits, and is given back when it leaves.
    EXPECT_EQ(park->traficspeed, 6.0f);
    car->transform().setPosition({30, 0.8f, 0});
    engine.runFrames(2);
    EXPECT_EQ(agent.speed(), 6.0f);

    // Entering at a standstill (stopped for the bus a frame ago): it drives on at its cruising
    // speed all the same, not at the 0 it had on entering.
    car->addComponent<DetectPlayerAhead>();
    engine.runFrames(1);  // it takes 6 m/s as the car's cruising speed
    agent.setSpeed(0.0f);
    car->transform().setPosition({3, 0.8f, 0});
    engine.runFrames(2);
    car->transform().setPosition({30, 0.8f, 0});
    engine.runFrames(2);
    EXPECT_EQ(agent.speed(), 6.0f);
}

TEST_F(ParkingBay, ObstacleTaggedOverFailsTheLevel) {
    GameObject* over = make("barrier");
    over->setTag("over");
    over->transform().setPosition({0, 1.5f, 30});
    over->addComponent<engine::BoxCollider>().setSize({4, 3, 1});
    // Without gravity the barrier stays at its height until the test moves it.
    over->addComponent<engine::Rigidbody>().setUseGravity(false);
    engine.runFrames(2);
    // The barrier is 1 m deep, so at z = 6.2 its near face is at 5.7, 0.3 m inside the vehicle's
    // front at z = 6.
    over->transform().setPosition({0, 1.5f, 6.2f});
    engine.runFrames(3);
    EXPECT_TRUE(gamecond->done);
}

class BayMarker : public gametest::GameFixture {};

TEST_F(BayMarker, TwoOfThreePartsShowAndTheCycleLastsTwoSeconds) {
    GameObject* marker = make("marker");
    for (int i = 0; i < 3; ++i) make("part" + std::to_string(i), marker);
    marker->addComponent<ParkingAnimScript>();
    std::string hidden;              // the hidden part of each 0.5 s phase, in order
    // 100 frames for 2 s means 0.02 s a frame, so each 0.5 s phase is seen for about 25 frames.
    for (int f = 0; f < 100; ++f) {  // 2 s
        engine.runFrames(1);
        int shown = 0;
        char h = '?';
        for (int i = 0; i < 3; ++i) {
            if (marker->child(i)->activeSelf())
                ++shown;
            else
                h = static_cast<char>('0' + i);
        }
        ASSERT_EQ(shown, 2) << "frame " << f;
        // A digit is added only when the hidden part changes, which turns the many equal frames of
        // a phase into one character. Part 1 is hidden twice in a cycle, hence "0121".
        if (hidden.empty() || hidden.back() != h) hidden += h;
    }
    EXPECT_EQ(hidden, "0121");
    // The last phase hid part 1, so part 0 being hidden shows that the cycle began again.
    engine.runFrames(2);
    EXPECT_FALSE(marker->child(0)->activeSelf()) << "a new cycle after 2 s";
}

}  // namespace
