#include <gtest/gtest.h>

#include <memory>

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
#include "engine/ui/UiSystem.h"
#include "engine/vehicle/EngineNote.h"
#include "game/menus/ModeSelection.h"
#include "game/mission/GameCompleteScript.h"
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

    void open(int level) {
        test::startCareer(level, 5);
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
    ~ShippedLevel() override { engine::Time::setTimeScale(1.0f); }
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
