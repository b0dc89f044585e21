/*
 * Drives the bus's mission logic through station stops, boarding, crashes, water, refuelling and
 * traffic without simulating any driving. A test builds the zones or objects it needs, hands their
 * colliders straight to the bus as trigger contacts, then steps frames and reads the public state,
 * the log and the recorded door events. A stop runs in order: enter the zone, parking completes,
 * the bar fills, the task count rises, and passengers are chosen. Level progress lives in statics
 * and saved settings, which the fixture sets up before the first frame.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/ComponentType.h"
#include "engine/minimap/MapIcon.h"
#include "engine/motion/NavAgent.h"
#include "engine/motion/PathMover.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/driving/CameraController.h"
#include "game/driving/GameControl.h"
#include "game/driving/TimeerScript.h"
#include "game/mission/GameCompleteScript.h"
#include "game/mission/PassengerController.h"
#include "game/traffic/DetectPlayerAhead.h"
#include "tests/game/support/GameFixture.h"
#include "tests/game/support/SceneSounds.h"

using engine::GameObject;
using engine::Prefs;

namespace {

/// One bus with its mission controller (no collider of its own, so only the contacts a test
/// sends reach it), the HUD pieces it switches, and station zones built on demand.
struct BusStop : gametest::GameFixture {
    GameObject* buses = make("buses");
    GameObject* bus = make("bus", buses);
    engine::Rigidbody& body = bus->addComponent<engine::Rigidbody>();
    // Passengers who board are moved under this object, so its child count is the number on board.
    GameObject* inBus = make("passengers", bus);
    GameObject* campos = make("campos", bus);
    GameObject* doorCam = makeInactive("doorcam", campos);
    BusWorking& work = bus->addComponent<BusWorking>();
    VehicleManager& vehicles = buses->addComponent<VehicleManager>();
    CameraController& cameras = make("cameras")->addComponent<CameraController>();
    GameCompleteScript& game = make("game")->addComponent<GameCompleteScript>();
    engine::ui::Image& bar = makeInactive("parkingbar")->addComponent<engine::ui::Image>();
    engine::ui::Text& reason = make("reason")->addComponent<engine::ui::Text>();
    GameObject* level = make("level1");
    std::vector<bool> doorEvents, busDoorEvents;
    // The connections are declared after the vectors they write to, so they are destroyed first
    // and no event can reach a dead vector.
    engine::Connection doorLog = GameControl::door.connect([this](bool v) { doorEvents.push_back(v); });
    engine::Connection busDoorLog =
        GameControl::BusDoorEvent.connect([this](bool v) { busDoorEvents.push_back(v); });

    BusStop() {
        // The bus has no collider to rest on, so gravity would pull it down and spoil the
        // positions and speed limits the tests rely on.
        body.setUseGravity(false);
        bar.setFillAmount(0.0f);  // the scene's bar starts empty
        work.camcontrol = &cameras;
        work.parkingbar = &bar.gameObject();
        work.vehicleControls = make("controls");
        work.MiniMap = make("minimap");
        work.SpeedUppassengers = make("speedup");
        work.gamecond = &game;
        work.levelFailReason = &reason;
        game.LevelCompDialog = makeInactive("complete");
        game.LevelFailDialog = makeInactive("fail");
        cameras.SetDefaultCam(bus);
        // With two stops in the level, the first picks passengers up and the second drops them off
        // and wins the level.
        LevelManager::TotalsParking = 2;
        Prefs::setInt("levelno", 4);
        // One frame lets the components start with their references already wired.
        engine.runFrames(1);
    }

    /// A station: its own parent (whose second child switches on when the stop completes), a
    /// marker with a map icon, and one passenger group per bus with `groupSizes[i]` passengers.
    GameObject* station(const std::string& name, std::vector<int> groupSizes, engine::Vec3 at = {50, 0, 80}) {
        // The order of creation matters: the zone becomes child 0 and the "next" object child 1,
        // which is the one that must be switched on when the stop completes.
        GameObject* stop = make(name, level);
        GameObject* zone = make(name + "zone", stop);
        makeInactive(name + "next", stop);
        zone->setTag("parking");
        zone->transform().setPosition(at);
        zone->transform().setEulerAngles({0, 90, 0});
        zone->addComponent<engine::BoxCollider>().setTrigger(true);
        make("marker", zone)->addComponent<engine::MapIcon>();
        GameObject* groups = make("passengers", zone);
        for (size_t g = 0; g < groupSizes.size(); ++g) {
            GameObject* group = make("group" + std::to_string(g), groups);
            for (int p = 0; p < groupSizes[g]; ++p) {
                GameObject* person = make("p" + std::to_string(p), group);
                person->setTag("passenger");
                person->addComponent<engine::BoxCollider>().setTrigger(true);
                person->addComponent<PassengerController>();
            }
        }
        // Gives the new passengers and the icon a frame to start before the bus can meet them.
        engine.runFrames(1);
        return zone;
    }
    static engine::Collider& collider(GameObject* o) { return *o->getComponent<engine::Collider>(); }
    void enter(GameObject* o) { bus->sendTriggerEnter(collider(o)); }
    void exit(GameObject* o) { bus->sendTriggerExit(collider(o)); }

    /// Drives into `zone` and steps until the stop has completed (bar full).
    void stopAt(GameObject* zone) {
        // Waits for the count to rise by one rather than for a fixed time. At 0.02 s a frame, the
        // cap of 200 frames is 4 s, after which the assertion fails instead of the loop hanging.
        const int before = work.taskTotal;
        enter(zone);
        for (int i = 0; i < 200 && work.taskTotal == before; ++i) engine.runFrames(1);
        ASSERT_EQ(work.taskTotal, before + 1);
    }
    // Looks at direct children only and keeps those marked to walk, so it works on a station group
    // but not on the parent of several groups.
    [[nodiscard]] static std::vector<PassengerController*> chosen(GameObject* holder) {
        std::vector<PassengerController*> out;
        for (const auto& ch : holder->children())
            if (auto* pc = ch->getComponent<PassengerController>(); pc && pc->ActiveNow) out.push_back(pc);
        return out;
    }
    [[nodiscard]] static GameObject* group(GameObject* zone, int i) {
        return zone->findChild("passengers")->child(i);
    }
    /// Runs frames until the stop is complete; false when it is not within 1000 frames (20 s of
    /// game time, far more than a stop takes), so a stop that never completes fails, not hangs.
    [[nodiscard]] bool runUntilParkingCompletes() {
        for (int frame = 0; frame < 1000 && !work.parkingCompletedCheck; ++frame) engine.runFrames(1);
        return work.parkingCompletedCheck;
    }
};

TEST_F(BusStop, ParkingBarTakesThirtyOneFillsThenCompletesTheStop) {
    GameObject* zone = station("a", {8});
    enter(zone);
    // Losing its tag is what keeps a used zone from starting a second stop.
    EXPECT_EQ(zone->tag(), "Untagged");
    EXPECT_EQ(work.parkingobj, zone);
    ASSERT_TRUE(runUntilParkingCompletes());
    EXPECT_TRUE(engine::Log::hasLine("completeeeee"));
    EXPECT_TRUE(bar.gameObject().activeSelf());

    // The fill advances by frames: after 30 the bar is still below 0.9, the 31st reaches it, and
    // the frame after that completes the stop and empties the bar.
    engine.runFrames(30);
    EXPECT_LT(bar.fillAmount(), 0.9f);
    engine.runFrames(1);
    EXPECT_GE(bar.fillAmount(), 0.9f);
    EXPECT_EQ(work.taskTotal, 0);
    engine.runFrames(1);
    EXPECT_EQ(work.taskTotal, 1);
    EXPECT_TRUE(engine::Log::hasLine("loacal task : 1"));
    EXPECT_EQ(bar.fillAmount(), 0.0f);
    EXPECT_FALSE(bar.gameObject().activeSelf());
    EXPECT_FALSE(work.vehicleControls->activeSelf());
    EXPECT_TRUE(doorCam->activeSelf());
    EXPECT_TRUE(zone->parent()->child(1)->activeSelf());
    EXPECT_EQ(body.constraints(), engine::RigidbodyConstraints::FreezeAll);
    EXPECT_EQ(zone->findChild("marker"), nullptr);  // the marker went with its icon
    engine.runSeconds(1.6f);
    EXPECT_FALSE(work.MiniMap->activeSelf());
}

TEST_F(BusStop, MiniMapStaysOneAndAHalfSecondsOfGameTimeAfterTheStop) {
    stopAt(station("a", {8}));
    // Stepping goes on in real time while game time stands still, so 3 s pass here without using
    // up any of the 1.5 s delay.
    engine::Time::setTimeScale(0.0f);
    engine.runSeconds(3.0f);
    EXPECT_TRUE(work.MiniMap->activeSelf()) << "frozen game time holds the delay";
    engine::Time::setTimeScale(1.0f);
    // 1.44 s is just short of the delay, and 0.08 s more makes 1.52 s, just past it.
    engine.runSeconds(1.44f);
    EXPECT_TRUE(work.MiniMap->activeSelf()) << "the map stays while the door view comes in";
    engine.runSeconds(0.08f);
    EXPECT_FALSE(work.MiniMap->activeSelf());
}

TEST_F(BusStop, PoseLockAfterThreeTenthsOfRealTimeEvenWhenFrozen) {
    GameObject* zone = station("a", {8});
    enter(zone);
    // Freezing game time after the entry shows that the pose lock counts real time: it is still
    // open at 0.25 s and closed at 0.35 s, with the bus moved onto the zone's position.
    engine::Time::setTimeScale(0.0f);
    engine.runSeconds(0.25f);
    EXPECT_FALSE(body.isKinematic());
    engine.runSeconds(0.1f);
    EXPECT_TRUE(body.isKinematic());
    EXPECT_NEAR(distance(bus->transform().position(), zone->transform().position()), 0.0f, 1e-4f);
}

TEST_F(BusStop, PickUpChoosesThreeToOneLessThanTheGroupOfThisBus) {
    // The vehicle number selects the passenger group by index, so group 1 must supply the
    // passengers and group 0 must stay untouched.
    VehicleManager::vNo = 1;
    // The number chosen is random, so twelve seeds sample the range. For a group of 8 it runs from
    // 3 to 7, leaving at least one person behind.
    for (int seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        engine::Random::seed(static_cast<std::uint64_t>(seed));
        // Makes each station count as the first stop. Otherwise the second pass would reach the
        // level's two stops and drop passengers off instead.
        work.taskTotal = 0;
        GameObject* zone = station("s" + std::to_string(seed), {8, 8});
        stopAt(zone);
        const auto own = chosen(group(zone, 1));
        EXPECT_GE(own.size(), 3u);
        EXPECT_LE(own.size(), 7u);
        EXPECT_EQ(work.rand, static_cast<int>(own.size()));
        EXPECT_TRUE(chosen(group(zone, 0)).empty());
        EXPECT_EQ(doorEvents.back(), true);
        EXPECT_EQ(busDoorEvents.back(), true);
    }
    EXPECT_TRUE(engine::Log::hasLine("station passenger : 8"));
    EXPECT_TRUE(engine::Log::hasLine("vehicle no : 1"));
}

// Groups of up to three are below the point where a random choice is possible, so everyone goes.
// With nobody to wait for, the doors close straight away and the controls return about four
// seconds later.
TEST_F(BusStop, SmallGroupsAllBoardAndAnEmptyOneEndsTheBoardingAtOnce) {
    for (int size : {1, 2, 3}) {
        SCOPED_TRACE(size);
        work.taskTotal = 0;
        GameObject* zone = station("s" + std::to_string(size), {size});
        stopAt(zone);
        EXPECT_EQ(static_cast<int>(chosen(group(zone, 0)).size()), size);
    }
    work.taskTotal = 0;
    GameObject* empty = station("empty", {0});
    stopAt(empty);
    EXPECT_TRUE(work.passengerLoaded);
    EXPECT_EQ(busDoorEvents.back(), false);
    engine.runSeconds(4.1f);
    EXPECT_TRUE(work.vehicleControls->activeSelf());
}

TEST_F(BusStop, BoardingEndsOnlyWhenEveryoneWhoEnteredHasSat) {
    GameObject* zone = station("a", {5});
    stopAt(zone);
    std::vector<PassengerController*> walking = chosen(group(zone, 0));
    ASSERT_GE(walking.size(), 3u);
    // Meeting the bus trigger is what boards a passenger: it retags them, moves them into the bus
    // and raises the count that the sitting check compares against.
    for (PassengerController* p : walking) enter(&p->gameObject());
    EXPECT_EQ(work.passengersTotalCount, static_cast<int>(walking.size()));
    EXPECT_EQ(inBus->childCount(), static_cast<int>(walking.size()));
    EXPECT_EQ(walking[0]->gameObject().tag(), "inbuspassenger");
    EXPECT_TRUE(walking[0]->isInBus);
    EXPECT_TRUE(work.isInvoking("checkpassengerSitting"));

    // Leaves one passenger standing. If three had boarded, two would now be seated, and counting
    // the first one's repeated sit would make three and end the boarding too early.
    for (size_t i = 0; i + 1 < walking.size(); ++i) walking[i]->SitNow();
    walking[0]->SitNow();  // a second sit is not counted
    engine.runSeconds(5.0f);
    EXPECT_TRUE(work.isInvoking("checkpassengerSitting"));
    EXPECT_FALSE(work.passengerLoaded);

    // Earlier steps may already have shown some, so the check is on the increase and not on the
    // total.
    const size_t interstitials = static_cast<size_t>(services.count("ShowInterstitial"));
    walking.back()->SitNow();
    // Boarding ends through the pending check and not inside the sit call, so a little over one
    // second is allowed for it to run.
    engine.runSeconds(1.05f);
    EXPECT_TRUE(work.passengerLoaded);
    EXPECT_FALSE(work.isInvoking("checkpassengerSitting"));
    EXPECT_EQ(busDoorEvents.back(), false);
    EXPECT_FALSE(body.isKinematic());
    EXPECT_EQ(static_cast<size_t>(services.count("ShowInterstitial")), interstitials + 1);
    EXPECT_FALSE(work.vehicleControls->activeSelf());

    engine::Time::setTimeScale(2.0f);  // a fast-forward ends with the controls' return
    // Steps are real time: 2.1 s at double speed is 4.2 s of game time, enough for the controls to
    // come back. Their return also has to set the time scale back to 1.
    engine.runSeconds(2.1f);
    EXPECT_TRUE(work.vehicleControls->activeSelf());
    EXPECT_EQ(body.constraints(), engine::RigidbodyConstraints::None);
    EXPECT_FALSE(doorCam->activeSelf());
    EXPECT_TRUE(work.MiniMap->activeSelf());
    EXPECT_FALSE(work.SpeedUppassengers->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(BusStop, SecondStopDropsOffSetsLevelOverAndCompletesTenSecondsLater) {
    GameObject* first = station("a", {4});
    stopAt(first);
    // Everyone who enters must also sit, or the first stop would never finish and the second could
    // not follow it.
    for (PassengerController* p : chosen(group(first, 0))) {
        enter(&p->gameObject());
        p->SitNow();
    }
    // Covers both the sitting check and the later return of the controls, so the bus is free again
    // before the next zone.
    engine.runSeconds(6.0f);
    ASSERT_TRUE(work.passengerLoaded);
    const int boarded = inBus->childCount();

    GameObject* second = station("b", {4}, {-60, 0, 10});
    stopAt(second);
    EXPECT_TRUE(Constants::LevelOver);
    EXPECT_EQ(doorEvents.back(), false);
    EXPECT_EQ(busDoorEvents.back(), true);
    EXPECT_TRUE(engine::Log::hasLine("passenger count : " + std::to_string(boarded)));
    EXPECT_TRUE(chosen(group(second, 0)).empty());
    // The win comes ten seconds after the second stop: not yet at 9.9 s, done by 10.1 s. It moves
    // the saved level from 4 to 5.
    engine.runSeconds(9.9f);
    EXPECT_FALSE(game.done);
    engine.runSeconds(0.2f);
    EXPECT_TRUE(game.done);
    EXPECT_EQ(Prefs::getInt("cash"), 11000);
    EXPECT_EQ(Prefs::getInt("levelno"), 5);
}

TEST_F(BusStop, AUsedStationZoneDoesNothing) {
    GameObject* zone = station("a", {4});
    stopAt(zone);
    // The tag was cleared by the first entry, so this contact is no longer taken for a station and
    // the count stays at 1.
    enter(zone);
    engine.runSeconds(2.0f);
    EXPECT_EQ(work.taskTotal, 1);
}

TEST_F(BusStop, OnlyAPassengerMetAboveThreeIsHit) {
    GameObject* zone = station("a", {2});
    GameObject* slow = group(zone, 0)->child(0);
    GameObject* fast = group(zone, 0)->child(1);
    // The limit itself does not count: at exactly 3.0 the passenger keeps the tag, while 3.01 is a
    // hit that clears it and sets the fail reason.
    body.setVelocity({0, 0, 3.0f});
    enter(slow);
    EXPECT_EQ(slow->tag(), "passenger");
    body.setVelocity({0, 0, 3.01f});
    enter(fast);
    EXPECT_EQ(fast->tag(), "Untagged");
    EXPECT_EQ(reason.text(), "You hit the passengers");
    EXPECT_TRUE(engine::Log::hasLine("Trigger enter in :Untagged"));
    // The level does not fail on contact but after a short delay, which falls between 0.35 s and
    // 0.45 s.
    engine.runSeconds(0.35f);
    EXPECT_FALSE(game.done);
    engine.runSeconds(0.1f);
    EXPECT_TRUE(game.done);
    EXPECT_TRUE(game.LevelFailDialog->activeSelf());
}

TEST_F(BusStop, OnlyACollisionAboveTwoCountsAsACrash) {
    // Exactly 2.0 is logged as a contact but goes no further. The second line, which marks a
    // crash, needs a speed above the limit.
    body.setVelocity({2.0f, 0, 0});
    bus->sendCollisionEnter(engine::Collision{});
    EXPECT_EQ(engine::Log::countLine("colllider with"), 1);
    EXPECT_FALSE(engine::Log::hasLine("colllider with after"));
    body.setVelocity({2.01f, 0, 0});
    bus->sendCollisionEnter(engine::Collision{});
    EXPECT_EQ(engine::Log::countLine("colllider with after"), 1);
}

TEST_F(BusStop, DoorNotificationsDriveEveryDoorsAnimator) {
    GameObject* doorsHolder = make("doors", bus);
    std::vector<engine::Animator*> panels;
    for (int i = 0; i < 2; ++i) {
        // The animator sits on a panel inside each door, two levels below the holder, so the bus
        // has to search deeper than the holder's own children.
        auto& animator =
            make("panel", make("door" + std::to_string(i), doorsHolder))->addComponent<engine::Animator>();
        // The animator's parameters are filled in through its field description, which gives it
        // the two names the doors switch. The two always hold opposite values after a
        // notification.
        const engine::FieldInfo* parameters = animator.type().findField("parameters");
        ASSERT_TRUE(parameters->set(
            animator, engine::Value(engine::Value::List{std::string("dooropen"), std::string("doorclose")})));
        panels.push_back(&animator);
    }
    work.doors = doorsHolder;
    GameControl::BusDoorEvent.raise(true);
    for (engine::Animator* a : panels) {
        EXPECT_TRUE(a->getBool("dooropen"));
        EXPECT_FALSE(a->getBool("doorclose"));
    }
    GameControl::BusDoorEvent.raise(false);
    for (engine::Animator* a : panels) {
        EXPECT_FALSE(a->getBool("dooropen"));
        EXPECT_TRUE(a->getBool("doorclose"));
    }
}

TEST_F(BusStop, ClosingTheDoorPlaysTheDoorSoundAgainFromTheBus) {
    gametest::SceneSounds sounds(engine);
    work.sound = &sounds.manager;
    engine.runFrames(1);
    GameControl::BusDoorEvent.raise(true);  // opening: the sound manager hears the notification
    EXPECT_EQ(sounds.effects.voicesPlaying("door"), 1);
    // Lets the opening sound end, so that the two voices counted next both come from the closing.
    engine.runSeconds(1.2f);  // played out
    ASSERT_EQ(sounds.effects.voicesPlaying("door"), 0);
    GameControl::BusDoorEvent.raise(false);  // closing: the bus plays it too, first
    EXPECT_EQ(sounds.effects.voicesPlaying("door"), 2);
}

TEST_F(BusStop, WaterFailsAtOnceWithAnEmptyReason) {
    GameObject* water = make("lake");
    water->setTag("water");
    water->addComponent<engine::BoxCollider>().setTrigger(true);
    // Old text shows that the reason is really overwritten with an empty one, and not just left
    // empty from the start.
    reason.setText("old");
    enter(water);
    EXPECT_TRUE(game.done);
    EXPECT_EQ(reason.text(), "");
    EXPECT_TRUE(game.LevelFailDialog->activeSelf());
}

TEST_F(BusStop, WaterAfterAWinChangesOnlyTheReasonLine) {
    GameObject* water = make("lake");
    water->setTag("water");
    water->addComponent<engine::BoxCollider>().setTrigger(true);
    // The level is already won, so the water must neither open the fail dialog nor change the cash
    // from the win. The reason line is still cleared.
    game.LevelComplete();
    reason.setText("old");
    enter(water);
    EXPECT_EQ(reason.text(), "");
    EXPECT_FALSE(game.LevelFailDialog->activeSelf());
    EXPECT_EQ(Prefs::getInt("cash"), 11000);
}

TEST_F(BusStop, LeavingABaySensorStopsTheBarFill) {
    GameObject* zone = station("a", {4});
    GameObject* sensor = make("sensor");
    sensor->setTag("park3");
    sensor->addComponent<engine::BoxCollider>().setTrigger(true);
    enter(zone);
    ASSERT_TRUE(runUntilParkingCompletes());
    // Ten frames is well inside the 31 the bar needs, so the exit interrupts a fill that is under
    // way.
    engine.runFrames(10);
    exit(sensor);
    EXPECT_FALSE(bar.gameObject().activeSelf());
    EXPECT_EQ(bar.fillAmount(), 0.0f);
    // Sixty more frames would have been enough to finish the fill, so a count of 0 proves that it
    // was stopped and not merely delayed.
    engine.runFrames(60);
    EXPECT_EQ(work.taskTotal, 0);
}

TEST_F(BusStop, FuelPumpHoldsTheBusRefillsAndComesBackTenSecondsLater) {
    engine::ui::Slider& gauge = make("gauge", make("gaugepanel"))->addComponent<engine::ui::Slider>();
    TimeerScript& timer = make("timer")->addComponent<TimeerScript>();
    timer.timebar = &gauge;
    // The four levels share one value, so the level number set below does not affect the limit.
    // Five minutes give the 300 units of a full gauge.
    timer.levelsMin = {5, 5, 5, 5};
    work.time = &timer;
    work.fuelBars = make("fuelbars");
    work.fuelBars->addComponent<engine::Animator>();
    GameObject* pump = make("pump");
    pump->setTag("pumpparking");
    pump->addComponent<engine::BoxCollider>().setTrigger(true);
    auto& icon = make("icon", pump)->addComponent<engine::MapIcon>();
    engine.runFrames(1);
    LevelManager::LevelNumber = 4;
    Constants::starttime = true;
    timer.settime();
    // The gauge has to drain a little first, or there would be nothing for the pump to refill.
    engine.runSeconds(5.5f);
    const float before = gauge.value();

    enter(pump);
    EXPECT_TRUE(body.isKinematic());
    EXPECT_FALSE(pump->activeSelf());
    EXPECT_TRUE(icon.hidden());
    engine.runFrames(2);
    // Two frames add one unit, so the first of them does not yet show a refill.
    EXPECT_EQ(gauge.value(), before + 1.0f);  // refilling one unit a frame
    engine.runSeconds(0.5f);
    EXPECT_EQ(gauge.value(), 300.0f);
    EXPECT_FALSE(body.isKinematic());  // released at the end of the refill
    // Together with the 0.04 s and 0.5 s already run, this makes about 10.14 s since the entry,
    // just past the pump's ten seconds.
    engine.runSeconds(9.6f);
    EXPECT_TRUE(pump->activeSelf());
    EXPECT_FALSE(icon.hidden());
}

TEST_F(BusStop, TrafficInTheBusZoneIsHeldUntilItLeaves) {
    GameObject* car = make("car");
    car->setTag("trafic");
    car->addComponent<engine::BoxCollider>().setTrigger(true);
    auto& agent = car->addComponent<engine::NavAgent>();
    agent.setSpeed(8.0f);
    auto& mover = car->addComponent<engine::PathMover>();
    // Entering stores the car's speed in the bus and stops the car; leaving gives the stored speed
    // back.
    enter(car);
    EXPECT_EQ(mover.speed(), 0.0f);
    EXPECT_EQ(work.traficspeed, 8.0f);
    exit(car);
    EXPECT_EQ(mover.speed(), 8.0f);

    // Standing when it enters (stopped for the bus a frame ago): it still drives on at its
    // cruising speed, not at the 0 it had.
    car->addComponent<DetectPlayerAhead>();
    // The frame lets the new component start while the car still has its speed of 8, before it is
    // set to 0. Restoring the speed on entry would otherwise leave the car standing for good.
    engine.runFrames(1);
    agent.setSpeed(0.0f);
    enter(car);
    exit(car);
    EXPECT_EQ(mover.speed(), 8.0f);
}

}  // namespace
