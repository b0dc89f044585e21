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

using engine::GameObject;
using engine::Vec3;

namespace {

constexpr int kWaiting = 5;           // passengers waiting at the first stop for bus 0
constexpr float kStopZ[] = {45.0f, 140.0f};
constexpr float kRideHeight = 0.9f;   // the bus's origin above the road on its springs

GameObject* make(const std::string& name, GameObject* parent = nullptr, bool active = true) {
    GameObject* o = GameObject::create(name, parent);
    o->setActive(active);
    return o;
}

/// An animator with the passenger's four pose parameters, set as a scene file sets them.
void passengerAnimator(GameObject* o) {
    auto& animator = o->addComponent<engine::Animator>();
    const engine::FieldInfo* parameters = animator.type().findField("parameters");
    ASSERT_NE(parameters, nullptr);
    engine::Value::List names{std::string("isidle=true"), std::string("iswalk"), std::string("issit"),
                              std::string("isstand")};
    ASSERT_TRUE(parameters->set(animator, engine::Value(names)));
}

engine::BoxCollider& box(GameObject* o, Vec3 size, bool trigger) {
    auto& c = o->addComponent<engine::BoxCollider>();
    c.setSize(size);
    c.setTrigger(trigger);
    return c;
}

/// Career level 1 of a small town: a straight road with two stations, the level's panel and
/// gauges, and one bus with the vehicle controller on real physics.
struct CareerLevel : ::testing::Test {
    engine::Engine engine;
    engine::PhysicsWorld& physics = engine.addSubsystem(std::make_unique<engine::PhysicsWorld>());

    GameObject* bus = nullptr;
    engine::VehicleController* drive = nullptr;
    BusWorking* work = nullptr;
    GameCompleteScript* game = nullptr;
    TimeerScript* timer = nullptr;
    GameObject* controlsPanel = nullptr;
    GameObject* stationGroup = nullptr;
    std::vector<GameObject*> passengerPaths;

    CareerLevel() {
        engine::Prefs::openInMemory();
        engine::Log::setStdout(false);
        engine::Log::beginCapture();
        engine::Random::seed(11);
        ModeSelection::FreeMoode = false;
        PrefKeys::levelno.set(1);
        PrefKeys::vehicle.set(0);
        build();
    }
    ~CareerLevel() override {
        engine::Log::endCapture();
        engine::Time::setTimeScale(1.0f);
    }

    void build() {
        engine::World::Batch scene;
        GameObject* road = make("road");
        road->transform().setPosition({0, -0.5f, 100});
        box(road, {40, 1, 300}, false);
        make("constants")->addComponent<Constants>();
        auto& panel = make("panel")->addComponent<GameControl>();
        (void)panel;
        auto& cameras = make("cameras")->addComponent<CameraController>();
        auto& miniMap = make("minimap")->addComponent<engine::MiniMap>();
        controlsPanel = make("vehiclecontrols");

        game = &make("complete")->addComponent<GameCompleteScript>();
        game->LevelCompDialog = make("completedialog", nullptr, false);
        game->LevelFailDialog = make("faildialog", nullptr, false);
        game->TotalCash = &make("totalcash")->addComponent<engine::ui::Text>();
        auto* reason = &make("reason")->addComponent<engine::ui::Text>();

        GameObject* gaugePanel = make("fuelpanel");
        gaugePanel->addComponent<engine::Animator>();
        timer = &make("timer")->addComponent<TimeerScript>();
        timer->timebar = &make("timebar", gaugePanel)->addComponent<engine::ui::Slider>();
        timer->percentgText = &make("percent")->addComponent<engine::ui::Text>();
        timer->seconds = &make("seconds")->addComponent<engine::ui::Text>();
        timer->levelFailReasonText = reason;
        timer->gamecond = game;
        timer->levelsMin = {5, 5, 5, 5, 5, 5, 5, 5, 5, 5};

        GameObject* levels = make("levels");
        GameObject* level1 = make("level1", levels, false);
        for (int k = 2; k <= 10; ++k) make("level" + std::to_string(k), levels, false);
        auto& lm = levels->addComponent<LevelManager>();
        lm.objectivedialoge = make("objective", nullptr, false);
        lm.cashtext = &make("cash")->addComponent<engine::ui::Text>();

        GameObject* marks = make("startmarks");
        for (int k = 1; k <= 10; ++k) make("start", make("marks" + std::to_string(k), marks))
                                          ->transform().setPosition({0, kRideHeight, 0});

        GameObject* buses = make("buses");
        makeBus(buses);
        auto& vm = buses->addComponent<VehicleManager>();
        vm.campos = &cameras;
        vm.miniMap = &miniMap;
        vm.levels = marks;

        for (int s = 0; s < 2; ++s) makeStation(level1, s);

        work->camcontrol = &cameras;
        work->vehicleControls = controlsPanel;
        work->gamecond = game;
        work->time = timer;
        work->levelFailReason = reason;
        work->MiniMap = make("minimappanel");
        work->SpeedUppassengers = make("speedup", nullptr, false);
        auto& bar = make("parkingbar", nullptr, false)->addComponent<engine::ui::Image>();
        bar.setFillAmount(0.0f);
        work->parkingbar = &bar.gameObject();
    }

    void makeBus(GameObject* buses) {
        bus = make("bus0", buses, false);
        GameObject* shell = make("shell", bus);
        shell->transform().setLocalPosition({0, 1.4f, 0});
        box(shell, {2.5f, 2.6f, 11.5f}, false);
        // The door sensor on the kerb side: boarding passengers walk through it.
        GameObject* sensor = make("doorsensor", bus);
        sensor->transform().setLocalPosition({1.9f, 1.0f, 3.0f});
        box(sensor, {1.4f, 2.0f, 1.6f}, true);
        bus->addComponent<engine::Rigidbody>();
        drive = &bus->addComponent<engine::VehicleController>();
        work = &bus->addComponent<BusWorking>();
        make("passengers", bus);
        GameObject* campos = make("campos", bus);
        make("doorcam", campos, false);
        make("fixedcam", campos, false);
        make("follow", campos);
        // The passengers' ways in, in the bus's own space so that they hold at every stop:
        // waiting spot on the pavement, the door, the seat.
        GameObject* paths = make("paths", bus);
        for (int i = 0; i < kWaiting; ++i) {
            auto& path = make("path" + std::to_string(i), paths)->addComponent<engine::WaypointPath>();
            const float along = 1.5f + 0.8f * static_cast<float>(i);
            path.setPoints({{7.0f, -kRideHeight, along}, {1.9f, -kRideHeight, 3.0f}, {0.3f, -kRideHeight, -1.0f - static_cast<float>(i)}});
            path.addEvent({2, "", "SitNow", nullptr});
            path.addEvent({0, "", "StopAndTurnArround", nullptr});
            passengerPaths.push_back(&path.gameObject());
        }
    }

    void makeStation(GameObject* level, int s) {
        GameObject* stop = make("stop" + std::to_string(s + 1), level);
        GameObject* zone = make("zone", stop);
        make("nextsign", stop, false);
        zone->setTag("parking");
        zone->transform().setPosition({0, kRideHeight, kStopZ[s]});
        box(zone, {4, 3, 4}, true);
        make("marker", zone)->addComponent<engine::MapIcon>();
        GameObject* groups = make("passengers", zone);
        zone->addComponent<PassengersPAthSettig>();
        GameObject* group = make("group0", groups, false);
        if (s != 0) return;   // only the first stop has people waiting
        stationGroup = group;
        for (int i = 0; i < kWaiting; ++i) {
            GameObject* p = make("passenger" + std::to_string(i), group);
            p->setTag("passenger");
            const float along = 1.5f + 0.8f * static_cast<float>(i);
            p->transform().setPosition({7.0f, 0.0f, kStopZ[s] + along});
            box(p, {0.5f, 1.7f, 0.5f}, true).setCenter({0, 0.85f, 0});
            passengerAnimator(p);
            p->addComponent<engine::NavAgent>();
            p->addComponent<engine::PathMover>().setPath(passengerPaths[static_cast<size_t>(i)]->getComponent<engine::WaypointPath>());
            p->addComponent<PassengerController>();
        }
    }

    /// The driver: full throttle while the controls are in hand, brakes while they are not.
    void driveFor(float seconds) {
        const int frames = static_cast<int>(seconds / engine::Time::kFixedDeltaTime);
        for (int i = 0; i < frames && !game->done; ++i) {
            const bool driving = controlsPanel->activeSelf();
            drive->setInputs(0.0f, driving ? 1.0f : 0.0f, driving ? 0.0f : 1.0f, 0.0f);
            engine.runFrames(1);
        }
    }
    [[nodiscard]] std::vector<PassengerController*> boarded() const {
        return bus->findChild("passengers")->getComponentsInChildren<PassengerController>(true);
    }
};

TEST_F(CareerLevel, BothStopsPassengersAndTheCompleteDialog) {
    engine.runFrames(1);
    ASSERT_TRUE(bus->activeSelf());
    ASSERT_EQ(LevelManager::TotalsParking, 2);
    Constants::starttime = true;   // the player picked a control scheme
    timer->settime();

    driveFor(25.0f);   // to the first stop and through the boarding
    ASSERT_EQ(work->taskTotal, 1);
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

    driveFor(60.0f);   // to the second stop, the drop-off and the completion 10 s later
    EXPECT_EQ(work->taskTotal, 2);
    ASSERT_TRUE(game->done);
    EXPECT_TRUE(game->LevelCompDialog->activeSelf());
    EXPECT_FALSE(game->LevelFailDialog->activeSelf());
    EXPECT_EQ(PrefKeys::cash.get(), 11000);
    EXPECT_EQ(PrefKeys::levelno.get(), 2);
    EXPECT_EQ(PrefKeys::unlocklevelno(2).get(), 1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    for (PassengerController* p : riders) {
        EXPECT_TRUE(p->exitedPerson);
        const Vec3 at = p->transform().position();
        EXPECT_NEAR(at.x, 7.0f, 0.5f);   // back on the pavement, at the second stop
        EXPECT_GT(at.z, kStopZ[1]);
    }
    EXPECT_FALSE(engine::Log::hasLine("level Fail"));
    for (const auto& line : engine::Log::captured()) EXPECT_EQ(line.find("no parameter"), std::string::npos) << line;
}

}  // namespace
