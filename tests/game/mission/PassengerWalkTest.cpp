/*
 * Follows passengers from the door signal to the seat and out again, using PassengerController
 * together with a PathMover, a NavAgent and an Animator. Tests choose a passenger through
 * ActiveNow, run a frame or two for the start steps, and then raise GameControl::door or call the
 * controller's methods directly. Sitting down stores the path point reached, and the way out is
 * taken backwards from there. Two more tests cover the choice of a passenger group at a station
 * and the walker that heads for a bay. Several of the values involved are static, so they outlive
 * the objects of a single test.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/motion/NavAgent.h"
#include "engine/motion/PathMover.h"
#include "engine/motion/WaypointPath.h"
#include "game/driving/GameControl.h"
#include "game/mission/PassengerController.h"
#include "game/mission/PassengerDropMovement.h"
#include "game/mission/PassengersPAthSettig.h"
#include "tests/game/support/GameFixture.h"

using engine::GameObject;

namespace {

/// Passengers on one ten-point path (1 m apart along +Z).
struct Passengers : gametest::GameFixture {
    engine::WaypointPath& path = make("path")->addComponent<engine::WaypointPath>();

    Passengers() {
        std::vector<engine::Vec3> points;
        // Point i lies at z = i, so the last index is 9 and start point 7 is 7 m along the path.
        for (int i = 0; i < 10; ++i) points.push_back({0, 0, static_cast<float>(i)});
        path.setPoints(points);
    }
    // The controller is added last, when the animator, agent and mover it works with are already
    // on the object. ActiveNow keeps its default, so a test has to choose the passenger itself.
    PassengerController& passenger(const std::string& name) {
        GameObject* o = make(name);
        o->addComponent<engine::Animator>();
        o->addComponent<engine::NavAgent>();
        auto& mover = o->addComponent<engine::PathMover>();
        mover.setPath(&path);
        return o->addComponent<PassengerController>();
    }
    static engine::PathMover& mover(PassengerController& p) {
        return *p.gameObject().getComponent<engine::PathMover>();
    }
};

TEST_F(Passengers, OnlyChosenPassengersAnswerTheDoor) {
    PassengerController& chosen = passenger("chosen");
    PassengerController& other = passenger("other");
    chosen.ActiveNow = true;
    // Runs the start steps before the signal is raised, and shows that being chosen does not by
    // itself set a passenger walking.
    engine.runFrames(2);
    EXPECT_FALSE(mover(chosen).isMoving());
    // No frame runs between this and the checks, so the walk has to begin within the raise itself.
    GameControl::door.raise(true);
    EXPECT_TRUE(mover(chosen).isMoving());
    EXPECT_FALSE(mover(other).isMoving());
    EXPECT_FALSE(other.isInBus);
}

TEST_F(Passengers, TheWalkCycleRunsAtTheAgentsPaceAndSittingAtItsOwn) {
    PassengerController& p = passenger("p");
    p.ActiveNow = true;
    auto* agent = p.gameObject().getComponent<engine::NavAgent>();
    auto* animator = p.gameObject().getComponent<engine::Animator>();
    engine.runFrames(2);
    EXPECT_EQ(animator->speed(), 1.0f) << "standing: poses run as written";
    GameControl::door.raise(true);
    engine.runFrames(3);  // speeding up from a standstill: short steps, not sliding feet
    ASSERT_GT(agent->currentSpeed(), 0.0f);
    // The clip follows the agent's speed divided by the stride pace, with 2 as the upper limit.
    EXPECT_NEAR(animator->speed(), std::min(agent->currentSpeed() / PassengerController::kStridePace, 2.0f),
                1e-4f);
    EXPECT_LT(animator->speed(), 1.0f);
    p.SitNow();
    engine.runFrames(1);
    EXPECT_EQ(animator->speed(), 1.0f) << "sitting down takes its own time";
}

TEST_F(Passengers, SittingCountsOnceAndKeepsTheSeatPoint) {
    PassengerController& p = passenger("p");
    engine.runFrames(1);
    // Placing the mover at point 7 by hand takes the place of a walk along the path to the seat.
    mover(p).setStartPoint(7);
    mover(p).startMove();
    p.SitNow();
    EXPECT_EQ(p.lastindex, 7);
    EXPECT_EQ(BusWorking::passengerSittingCount, 1);
    EXPECT_FALSE(mover(p).enabled());
    EXPECT_FALSE(mover(p).isMoving());
    EXPECT_EQ(p.transform().localRotation(), engine::Quat::identity());

    // A different point is set before the second call, so a repeat that stored the seat again
    // would show as 3.
    mover(p).setStartPoint(3);
    p.SitNow();
    EXPECT_EQ(p.lastindex, 7);
    EXPECT_EQ(BusWorking::passengerSittingCount, 1);
}

TEST_F(Passengers, DropOffStandsUpAndWalksOutBackwardsFromBeforeTheSeat) {
    PassengerController& p = passenger("p");
    p.ActiveNow = true;
    engine.runFrames(1);
    mover(p).setStartPoint(7);
    mover(p).startMove();
    p.SitNow();

    GameControl::door.raise(false);
    // Getting up takes about 3 s: not yet out after 2.9 s, out after 2.9 + 0.2 = 3.1 s.
    engine.runSeconds(2.9f);
    EXPECT_FALSE(p.exitedPerson);
    engine.runSeconds(0.2f);
    EXPECT_TRUE(p.exitedPerson);
    EXPECT_TRUE(mover(p).enabled());
    EXPECT_TRUE(mover(p).isMoving());
    EXPECT_TRUE(mover(p).reverse());
    // The seat was at point 7 and the walk runs in reverse, so it begins one point before it, at
    // 6.
    EXPECT_EQ(mover(p).startPoint(), 6);
}

TEST_F(Passengers, APassengerThatNeverSatWalksOutFromThePathsEnd) {
    PassengerController& p = passenger("p");
    p.ActiveNow = true;
    engine.runFrames(1);
    p.walkNow();
    // With no seat point stored, the reverse walk begins at the last of the ten points, index 9.
    EXPECT_EQ(mover(p).startPoint(), 9);
    EXPECT_TRUE(mover(p).reverse());
    EXPECT_TRUE(mover(p).isMoving());
}

TEST_F(Passengers, TurnAroundOnlyAfterWalkingOut) {
    PassengerController& p = passenger("p");
    engine.runFrames(1);
    p.transform().setLocalEulerAngles({0, 45, 0});
    const engine::Quat before = p.transform().localRotation();
    p.StopAndTurnArround();
    EXPECT_EQ(p.transform().localRotation(), before);

    p.exitedPerson = true;
    // Back to no rotation, so the 270 degrees read below come from the turn alone and not from the
    // 45 set earlier.
    p.transform().setLocalRotation(engine::Quat::identity());
    p.StopAndTurnArround();
    EXPECT_NEAR(p.transform().localEulerAngles().y, 270.0f, 0.01f);
}

TEST_F(Passengers, StationSwitchesOnTheGroupOfTheBusInPlay) {
    // Set before the frame below, in which the station picks its group by this number.
    VehicleManager::vNo = 2;
    GameObject* zone = make("zone");
    GameObject* groups = make("passengers", zone);
    for (int i = 0; i < 4; ++i) makeInactive("group" + std::to_string(i), groups);
    zone->addComponent<PassengersPAthSettig>();
    engine.runFrames(1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(groups->child(i)->activeSelf(), i == 2) << i;
}

TEST_F(Passengers, DropWalkerMovesOnlyTowardASetBay) {
    GameObject* walker = make("walker");
    walker->addComponent<PassengerDropMovement>();
    engine.runSeconds(1.0f);
    EXPECT_EQ(walker->transform().position(), engine::Vec3{});

    GameObject* bay = make("bay");
    make("c0", bay);
    make("c1", bay);
    // The first two children stay at the origin, where the walker also stands, so moving along z
    // shows that it heads for the third child.
    make("spot", bay)->transform().setPosition({0, 0, 100});
    LevelManager::lastparking = bay;
    engine.runFrames(10);
    const float z = walker->transform().position().z;
    EXPECT_GT(z, 0.5f);
    // Ten frames of at most kStep each bound the distance; the small addition allows for rounding.
    EXPECT_LE(z, 10 * PassengerDropMovement::kStep + 1e-4f);
    // The field is static and would otherwise still point at this test's bay once that is gone.
    LevelManager::lastparking = nullptr;
}

}  // namespace
