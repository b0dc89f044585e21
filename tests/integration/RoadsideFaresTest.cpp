// The shipped levels' roadside passengers: their fares are met on the route, never by a bus
// that stands at its start mark, so restarting a level earns nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene_io/SceneLoader.h"
#include "engine/ui/UiSystem.h"
#include "game/saved/PrefKeys.h"
#include "tests/support/CareerStart.h"

using engine::GameObject;

namespace {

constexpr int kLevelScene = 5;

struct RoadsideFares : ::testing::Test {
    engine::Engine engine;
    engine::PhysicsWorld& physics = engine.addSubsystem(std::make_unique<engine::PhysicsWorld>());
    engine::ui::UiSystem& ui = engine.addSubsystem(std::make_unique<engine::ui::UiSystem>());

    void open(int level) {
        test::startCareer(level, 5);
        ASSERT_TRUE(engine::SceneLoader::install(engine, engine::SceneLoader::defaultContentDir()));
        ASSERT_TRUE(engine.loadSceneNow(kLevelScene));
        engine.runFrames(2);
    }
    ~RoadsideFares() override { engine::Time::setTimeScale(1.0f); }
};

}  // namespace

// A roadside passenger walks to the bus from wherever it is: one that were out at level start
// would reach a bus waiting at its start mark, and every restart would pay its fare again.
TEST_F(RoadsideFares, ABusStandingAtItsStartAndRestartingEarnsNothing) {
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        open(level);
        for (int attempt = 0; attempt < 2; ++attempt) {
            engine.runSeconds(60.0f);  // 180 m of a passenger's walk
            EXPECT_EQ(PrefKeys::cash.get(), 0) << "attempt " << attempt;
            engine::SceneManager::loadScene(kLevelScene);  // the restart button's reload
            engine.runFrames(2);
        }
    }
}

// Driving up the street where they wait brings them out; they come to the standing bus and pay
// once each.
TEST_F(RoadsideFares, TheBusOnTheirStreetMeetsThemAndTheyPayOnce) {
    open(2);  // two roadside passengers
    GameObject* group = GameObject::find("Levels")->findChild("Level2/Roadside");
    GameObject* zone = GameObject::find("Levels")->findChild("Level2/RoadsideZone");
    ASSERT_NE(group, nullptr);
    ASSERT_NE(zone, nullptr);
    EXPECT_FALSE(group->activeSelf());
    GameObject* bus = GameObject::findWithTag("Player");
    ASSERT_NE(bus, nullptr);
    const engine::Vec3 p = zone->transform().position();
    bus->transform().setPositionAndRotation({p.x, 0.45f, p.z}, zone->transform().rotation());
    bus->getComponent<engine::Rigidbody>()->setVelocity({0, 0, 0});
    engine.runFrames(5);
    EXPECT_TRUE(group->activeSelf());
    engine.runSeconds(30.0f);
    EXPECT_EQ(PrefKeys::cash.get(), 2000);
    engine.runSeconds(30.0f);
    EXPECT_EQ(PrefKeys::cash.get(), 2000);
}
