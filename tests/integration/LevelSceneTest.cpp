#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene_io/SceneLoader.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/vehicle/EngineNote.h"
#include "game/driving/VehicleStandardInput.h"
#include "game/menus/ModeSelection.h"
#include "game/mission/GameCompleteScript.h"
#include "game/mission/WorldEdgeGuard.h"
#include "game/saved/PrefKeys.h"
#include "tests/support/CareerStart.h"

using engine::GameObject;
using engine::Vec3;

namespace {

constexpr int kLevelScene = 5;

/// The shipped level scene at a chosen career level, with the bus in play put where a test
/// wants it.
struct ShippedLevel : ::testing::Test {
    engine::Engine engine;
    engine::PhysicsWorld& physics = engine.addSubsystem(std::make_unique<engine::PhysicsWorld>());
    engine::ui::UiSystem& ui = engine.addSubsystem(std::make_unique<engine::ui::UiSystem>());
    GameObject* bus = nullptr;
    GameCompleteScript* game = nullptr;

    void open(int level, bool freeRide = false) {
        test::startCareer(level, 5);
        ModeSelection::FreeMoode = freeRide;
        ASSERT_TRUE(engine::SceneLoader::install(engine, engine::SceneLoader::defaultContentDir()));
        ASSERT_TRUE(engine.loadSceneNow(kLevelScene));
        engine.runFrames(2);
        bus = GameObject::findWithTag("Player");
        ASSERT_NE(bus, nullptr);
        game = GameObject::find("LevelEnd")->getComponent<GameCompleteScript>();
    }
    // Puts the bus at (x, z) heading `yaw` degrees (clockwise from north) at `speed` m/s.
    void place(float x, float z, float yaw, float speed) const {
        bus->transform().setPositionAndRotation({x, 0.45f, z}, engine::Quat::euler({0, yaw, 0}));
        auto* body = bus->getComponent<engine::Rigidbody>();
        body->setVelocity(bus->transform().forward() * speed);
    }
    [[nodiscard]] Vec3 busAt() const { return bus->transform().position(); }
    ~ShippedLevel() override {
        engine::Time::setTimeScale(1.0f);
        ModeSelection::FreeMoode = false;
    }
};

}  // namespace

TEST_F(ShippedLevel, LeavingTheStreetsPastTheRingRoadShowsTheTurnRoundHintUntilTheBusIsBack) {
    open(1);
    GameObject* hint = GameObject::find("Overlay")->findChild("TurnAround");
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->activeSelf());
    place(-290.0f, -60.0f, 90.0f, 0.0f);  // on the grass west of the ring road
    engine.runFrames(10);
    EXPECT_TRUE(hint->activeSelf());
    place(-236.5f, -60.0f, 0.0f, 0.0f);  // back on the ring road's northbound lane
    engine.runFrames(10);
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_FALSE(game->done);
}

TEST_F(ShippedLevel, StrikingTheRoadworksBarrierFailsTheLevel) {
    open(9);  // level 9 closes the west street between z 120 and 240 at its middle
    GameObject* barrier = GameObject::find("Levels")->findChild("Level9/Roadworks/Barrier");
    ASSERT_NE(barrier, nullptr);
    EXPECT_TRUE(barrier->compareTag("over"));
    place(-236.5f, 168.0f, 0.0f, 6.0f);
    for (int i = 0; i < 200 && !game->done; ++i) engine.runFrames(1);
    EXPECT_TRUE(game->done);
    EXPECT_TRUE(GameObject::find("Hud")->findChild("Canvas/Dialogs/FailDialog")->activeSelf());
}

// Level 6 ends in a bay. Once the bus has stood in it until the bar is full, the drive is over:
// the bus stands with its handbrake pulled and its brake lights on until the level completes.
TEST_F(ShippedLevel, AFinishedBayPullsTheHandbrakeAndLightsTheBrakeLights) {
    open(6);
    GameObject* done = GameObject::find("Levels")->findChild("Level6/Stop1/Done");
    ASSERT_NE(done, nullptr);
    ASSERT_NE(done->findChild("Bay"), nullptr);
    done->setActive(true);  // as the pick-up stop does once it is made
    const GameObject* controls = GameObject::find("Hud")->findChild("Canvas/Main/VehicleControls");
    const GameObject* brakeLights = bus->findChild("backlights");
    auto* input = bus->getComponent<VehicleStandardInput>();
    EXPECT_FALSE(brakeLights->activeSelf());
    place(180.0f, -236.5f, -90.0f, 0.0f);  // in the bay, facing along it
    for (int f = 0; f < 100 && controls->activeSelf(); ++f) engine.runFrames(1);
    ASSERT_FALSE(controls->activeSelf()) << "the bay was never done";
    EXPECT_TRUE(brakeLights->activeSelf());
    EXPECT_EQ(input->handbrakeInput, 1.0f);
    const Vec3 parked = busAt();
    engine.runSeconds(1.6f);
    EXPECT_TRUE(game->done);
    EXPECT_TRUE(GameObject::find("Hud")->findChild("Canvas/Dialogs/CompleteDialog")->activeSelf());
    EXPECT_LT(distance(busAt(), parked), 0.05f);
    EXPECT_TRUE(brakeLights->activeSelf());
}

namespace {

// A bus on the grass near each edge of the world, heading straight out of it at 72 km/h.
struct Edge {
    const char* name;
    float x, z, yaw;
};
constexpr Edge kEdges[] = {
    {"west", -300.0f, -60.0f, -90.0f},
    {"east", 300.0f, -60.0f, 90.0f},
    {"south", 0.0f, -280.0f, 180.0f},
    {"north", 0.0f, 400.0f, 0.0f},
};
constexpr float kOutward = 20.0f;  // m/s
void PrintTo(const Edge& e, std::ostream* os) { *os << e.name; }

[[nodiscard]] bool withinCity(Vec3 p) { return std::fabs(p.x) < 320.0f && p.z > -300.0f && p.z < 420.0f; }

}  // namespace

TEST_F(ShippedLevel, TheWallRoundTheWorldHoldsABusDrivenAtItInEveryDirection) {
    open(1);
    for (const Edge& e : kEdges) {
        place(e.x, e.z, e.yaw, kOutward);
        engine.runSeconds(6.0f);
        EXPECT_TRUE(withinCity(busAt())) << e.name << " " << busAt().x << " " << busAt().z;
        EXPECT_GT(busAt().y, 0.0f) << e.name;
        EXPECT_LT(bus->getComponent<engine::Rigidbody>()->velocity().length(), 3.0f) << e.name << ": at rest";
    }
    EXPECT_FALSE(game->done);
}

// The last net, with the walls and the ground beyond them taken away: a bus that drives off the
// world ends the career level with a reason and is held there, not falling.
struct OffTheWorld : ShippedLevel, ::testing::WithParamInterface<Edge> {
    void removeTheEdge() const {
        for (const auto& part : GameObject::find("WorldEdges")->children()) part->setActive(false);
    }
};

TEST_P(OffTheWorld, FailsTheCareerLevelWithAReason) {
    const Edge& e = GetParam();
    open(2);
    removeTheEdge();
    place(e.x, e.z, e.yaw, kOutward);
    for (int f = 0; f < 1000 && !game->done; ++f) engine.runFrames(1);
    ASSERT_TRUE(game->done);
    EXPECT_TRUE(GameObject::find("Hud")->findChild("Canvas/Dialogs/FailDialog")->activeSelf());
    const auto* reason = GameObject::find("Hud")->findChild("Canvas/Dialogs/FailDialog/Box/Reason");
    EXPECT_EQ(reason->getComponent<engine::ui::Text>()->text(), WorldEdgeGuard::kReason);
    const float y = busAt().y;
    engine.runSeconds(3.0f);
    EXPECT_GT(y, -20.0f) << "caught as it left";
    EXPECT_EQ(busAt().y, y) << "held there";
}

INSTANTIATE_TEST_SUITE_P(Edges, OffTheWorld, ::testing::ValuesIn(kEdges),
                         [](const auto& edge) { return std::string(edge.param.name); });

// The free ride has nothing to fail: the bus comes back to rest on the nearest lane, facing along
// it, and can drive on.
TEST_F(ShippedLevel, DrivingOffTheWorldInTheFreeRidePutsTheBusBackOnTheNearestLane) {
    open(1, true);
    for (const auto& part : GameObject::find("WorldEdges")->children()) part->setActive(false);
    const Edge& west = kEdges[0];
    place(west.x, west.z, west.yaw, kOutward);
    for (int f = 0; f < 1000 && withinCity(busAt()); ++f) engine.runFrames(1);
    engine.runSeconds(4.0f);
    EXPECT_FALSE(game->done);
    // The ring road's southbound lane, 3.5 m west of its centre line at x = -240, facing south.
    EXPECT_NEAR(busAt().x, -243.5f, 0.5f);
    EXPECT_NEAR(busAt().z, -60.0f, 8.0f);
    EXPECT_NEAR(busAt().y, 0.42f, 0.2f) << "on its wheels on the road";
    EXPECT_LT(bus->transform().forward().z, -0.99f);
    EXPECT_LT(bus->getComponent<engine::Rigidbody>()->velocity().length(), 0.5f);
}

TEST_F(ShippedLevel, TrafficIsHeardFromTheViewAndFadesWithDistance) {
    // Without ears every car in the city was heard at full volume, wherever it was: one loud,
    // constant drone.
    open(1);
    const engine::AudioListener* ears = engine::AudioListener::active();
    ASSERT_NE(ears, nullptr);
    EXPECT_TRUE(ears->gameObject().activeInHierarchy());
    int cars = 0, unheard = 0;
    engine.world().forEachObject([&](GameObject& car) {
        const auto* engineSound = car.getComponent<engine::AudioSource>();
        if (!car.getComponent<engine::EngineNote>() || !engineSound || !car.activeInHierarchy()) return;
        ++cars;
        const float gain = engineSound->placement().first;
        const float d = (car.transform().position() - ears->transform().position()).length();
        if (d > 60.0f) { EXPECT_EQ(gain, 0.0f) << car.path() << " at " << d << " m"; }
        unheard += gain == 0.0f ? 1 : 0;
    });
    EXPECT_GT(cars, 5);
    EXPECT_GT(unheard, cars / 2);  // most of the city's traffic is out of earshot of the bus
}
