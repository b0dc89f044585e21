#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/minimap/MapIcon.h"
#include "engine/minimap/MiniMap.h"
#include "engine/motion/NavAgent.h"
#include "engine/motion/PathMover.h"
#include "engine/motion/WaypointPath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene_io/SceneLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleController.h"
#include "game/driving/CameraController.h"
#include "game/driving/GameControl.h"
#include "game/driving/TimeerScript.h"
#include "game/menus/Constants.h"
#include "game/menus/ModeSelection.h"
#include "game/mission/BusWorking.h"
#include "game/mission/GameCompleteScript.h"
#include "game/mission/LevelManager.h"
#include "game/mission/PassengerController.h"
#include "game/mission/PassengersPAthSettig.h"
#include "game/mission/VehicleManager.h"
#include "game/saved/PrefKeys.h"
#include "tests/support/CareerStart.h"

using engine::GameObject;
using engine::Vec3;

namespace {

// As the fixture scene has them: five passengers wait at the first stop, the stops lie on the
// road at these z (metres).
constexpr int kWaiting = 5;
constexpr float kStopZ[] = {45.0f, 140.0f};

/// Career level 1 of a small town, from its scene file: a straight road with two stations, the
/// level's panel and gauges, and one bus with the vehicle controller on real physics.
struct CareerLevel : ::testing::Test {
    engine::Engine engine;

    GameObject* bus = nullptr;
    engine::VehicleController* drive = nullptr;
    BusWorking* work = nullptr;
    GameCompleteScript* game = nullptr;
    TimeerScript* timer = nullptr;
    GameObject* controlsPanel = nullptr;
    GameObject* stationGroup = nullptr;

    CareerLevel() {
        test::startCareer(1, 11);
        engine::Log::beginCapture();
        const std::string content = std::string(CITYBUS_SOURCE_DIR) + "/tests/integration/fixtures/career";
        if (!engine::SceneLoader::install(engine, content) || !engine.loadSceneNow(0)) {
            ADD_FAILURE() << "the fixture level did not load";
            return;
        }
        // find() sees only active objects: the bus and the level wait switched off until set-up.
        bus = GameObject::find("Buses")->findChild("Bus0");
        drive = bus->getComponent<engine::VehicleController>();
        work = bus->getComponent<BusWorking>();
        game = GameObject::find("LevelEnd")->getComponent<GameCompleteScript>();
        timer = GameObject::find("Timer")->getComponent<TimeerScript>();
        controlsPanel = GameObject::find("Hud/VehicleControls");
        stationGroup = GameObject::find("Levels")->findChild("Level1/Stop1/Zone/passengers/Group0");
    }
    ~CareerLevel() override {
        engine::Log::endCapture();
        engine::Time::setTimeScale(1.0f);
    }

    /// The driver: full throttle while the controls are in hand, brakes while they are not;
    /// until `done` holds or the level ends, at most `seconds` of real time. True when `done`.
    template <class F>
    bool driveUntil(F done, float seconds) {
        const int frames = static_cast<int>(seconds / engine::Time::kFixedDeltaTime);
        for (int i = 0; i < frames && !done() && !game->done; ++i) {
            const bool driving = controlsPanel->activeSelf();
            drive->setInputs(0.0f, driving ? 1.0f : 0.0f, driving ? 0.0f : 1.0f, 0.0f);
            engine.runFrames(1);
        }
        return done();
    }
    [[nodiscard]] std::vector<PassengerController*> boarded() const {
        return bus->findChild("passengers")->getComponentsInChildren<PassengerController>(true);
    }
};

TEST_F(CareerLevel, BothStopsPassengersAndTheCompleteDialog) {
    ASSERT_NE(bus, nullptr);
    engine.runFrames(1);
    ASSERT_TRUE(bus->activeSelf());
    ASSERT_TRUE(GameObject::find("Levels")->findChild("Level1")->activeSelf());
    ASSERT_EQ(LevelManager::TotalsParking, 2);
    Constants::starttime = true;  // the player picked a control scheme
    timer->settime();

    // To the first stop and through the boarding, until the controls come back.
    ASSERT_TRUE(driveUntil([&] { return work->taskTotal == 1 && controlsPanel->activeSelf(); }, 60.0f));
    const auto riders = boarded();
    ASSERT_GE(riders.size(), 3u);
    ASSERT_LE(riders.size(), static_cast<size_t>(kWaiting - 1));
    for (PassengerController* p : riders) {
        EXPECT_TRUE(p->sitAlready);
        EXPECT_EQ(p->lastindex, 2);
        EXPECT_EQ(p->gameObject().tag(), "inbuspassenger");
    }
    EXPECT_TRUE(work->passengerLoaded);
    EXPECT_EQ(stationGroup->childCount(), kWaiting - static_cast<int>(riders.size()));
    EXPECT_TRUE(controlsPanel->activeSelf());

    // To the second stop, the drop-off and the completion 10 s later.
    ASSERT_TRUE(driveUntil([&] { return game->done; }, 90.0f));
    EXPECT_EQ(work->taskTotal, 2);
    EXPECT_TRUE(game->LevelCompDialog->activeSelf());
    EXPECT_FALSE(game->LevelFailDialog->activeSelf());
    EXPECT_EQ(PrefKeys::cash.get(), 11000);
    EXPECT_EQ(PrefKeys::levelno.get(), 2);
    EXPECT_EQ(PrefKeys::unlocklevelno(2).get(), 1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    for (PassengerController* p : riders) {
        EXPECT_TRUE(p->exitedPerson);
        const Vec3 at = p->transform().position();
        EXPECT_NEAR(at.x, 7.0f, 0.5f);  // back on the pavement, at the second stop
        EXPECT_GT(at.z, kStopZ[1]);
    }
    EXPECT_FALSE(engine::Log::hasLine("level Fail"));
    for (const auto& line : engine::Log::captured())
        EXPECT_EQ(line.find("no parameter"), std::string::npos) << line;
}

}  // namespace
