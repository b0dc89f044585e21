/*
 * Builds a small level scene and checks what LevelManager and VehicleManager make of the stored
 * level and bus numbers. A test writes Prefs and any static values first, then calls load(), then
 * runs a frame: load() creates the scene as one batch and the frame carries out the start steps.
 * The outcome is read from which child objects are active, from the texts and from static fields
 * such as LevelManager::LevelNumber and VehicleManager::vNo. Those statics are not reset by
 * load(), which the free ride test relies on.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/minimap/MiniMap.h"
#include "engine/ui/Text.h"
#include "game/driving/CameraController.h"
#include "game/driving/GameControl.h"
#include "tests/game/support/GameFixture.h"

using engine::GameObject;
using engine::Prefs;
using engine::Vec3;

namespace {

/// Reads the level number in its own start step, which runs before LevelManager's.
class LevelProbe final : public engine::Component {
public:
    // No level has the number -1, so a probe whose start never ran can be told from one that read
    // a level.
    int seen = -1;

private:
    void onStart() override { seen = LevelManager::LevelNumber; }
};

/// The level scene's set-up objects: three level containers with start marks, five buses.
struct LevelScene : gametest::GameFixture {
    static constexpr int kLevels = 3;
    static constexpr int kBuses = 5;

    // Null until load() fills them, so the helpers below may be called only after it.
    LevelProbe* probe = nullptr;
    LevelManager* level = nullptr;
    VehicleManager* vehicles = nullptr;
    CameraController* cameras = nullptr;
    engine::MiniMap* miniMap = nullptr;
    GameControl* controls = nullptr;
    engine::ui::Text* objectiveTitle = nullptr;
    engine::ui::Text* objectiveLine = nullptr;
    engine::ui::Text* cash = nullptr;
    GameObject* levelsHolder = nullptr;
    GameObject* dialog = nullptr;

    // The stored level and bus have to be written before this call. The two arguments are handed
    // to LevelManager as its testing switch and test level.
    void load(bool testing = false, int testLevel = 1) {
        // It lasts until load() returns, so references assigned after addComponent, such as
        // level->cashtext, are in place when the components wake.
        engine::World::Batch batch;  // like a scene load: every wake-up before any start
        // Made ahead of the level objects so that it starts first. A probe starting after
        // LevelManager would see the right number even if that were set only in LevelManager's own
        // start.
        probe = &make("probe")->addComponent<LevelProbe>();

        dialog = makeInactive("objective");
        GameObject* box = make("box", dialog);
        objectiveTitle = &make("title", box)->addComponent<engine::ui::Text>();
        // Both texts begin with known words, so a test can tell a kept text from a replaced one: a
        // career level changes the title and keeps the line, a free ride replaces both.
        objectiveTitle->setText("Level");
        objectiveLine = &make("line", box)->addComponent<engine::ui::Text>();
        objectiveLine->setText("Pick up the passengers");
        cash = &make("cash")->addComponent<engine::ui::Text>();

        GameObject* lm = make("levels");
        // Child k stands for level k + 1, so stored level 3 is expected as index 2. All begin
        // inactive, so an active one was switched on by the code under test.
        for (int k = 0; k < kLevels; ++k) makeInactive("level" + std::to_string(k + 1), lm);
        level = &lm->addComponent<LevelManager>();
        level->objectivedialoge = dialog;
        level->cashtext = cash;
        level->Testing = testing;
        level->testLevelNum = testLevel;

        cameras = &make("cameras")->addComponent<CameraController>();
        miniMap = &make("minimap")->addComponent<engine::MiniMap>();
        controls = &make("panel")->addComponent<GameControl>();

        levelsHolder = make("startmarks");
        for (int k = 0; k < kLevels; ++k) {
            GameObject* holder = make("marks" + std::to_string(k + 1), levelsHolder);
            GameObject* mark = make("start", holder);
            // Every mark gets its own place and heading: x = 10, 20, 30 with 0, 30 and 60 degrees.
            // A bus put on the wrong mark then fails on both.
            mark->transform().setPosition({10.0f * static_cast<float>(k + 1), 0, 5});
            mark->transform().setEulerAngles({0, 30.0f * static_cast<float>(k), 0});
        }

        GameObject* vm = make("buses");
        for (int i = 0; i < kBuses; ++i) {
            GameObject* bus = makeInactive("bus" + std::to_string(i), vm);
            // Each bus has its own camera position object, which lets a test see whose the camera
            // was given.
            make("campos", bus);
        }
        vehicles = &vm->addComponent<VehicleManager>();
        vehicles->campos = cameras;
        vehicles->miniMap = miniMap;
        vehicles->levels = levelsHolder;
        vehicles->controls = controls;
    }

    // Gives zero-based child indices, not level numbers: level 1 is 0.
    [[nodiscard]] std::vector<int> activeLevels() const {
        std::vector<int> on;
        for (int k = 0; k < kLevels; ++k)
            if (level->gameObject().child(k)->activeSelf()) on.push_back(k);
        return on;
    }
    [[nodiscard]] std::vector<int> activeBuses() const {
        std::vector<int> on;
        for (int i = 0; i < kBuses; ++i)
            if (vehicles->gameObject().child(i)->activeSelf()) on.push_back(i);
        return on;
    }
    // The argument is the zero-based container index; the start mark is the holder's first child.
    [[nodiscard]] GameObject* startMark(int container) const {
        return levelsHolder->child(container)->child(0);
    }
};

// Compares x, z and the rotation within small tolerances. Height is left out, so a bus may stand
// higher or lower than its mark.
void expectOnMark(const GameObject* bus, const GameObject* mark) {
    const Vec3 p = bus->transform().position();
    const Vec3 m = mark->transform().position();
    EXPECT_NEAR(p.x, m.x, 1e-4f);
    EXPECT_NEAR(p.z, m.z, 1e-4f);
    EXPECT_NEAR(engine::Quat::angle(bus->transform().rotation(), mark->transform().rotation()), 0.0f, 0.01f);
}

TEST_F(LevelScene, LevelNumberIsSetBeforeAnySceneStartReadsIt) {
    Prefs::setInt("levelno", 2);
    load();
    engine.runFrames(1);
    EXPECT_EQ(probe->seen, 2);
}

TEST_F(LevelScene, CareerLevelThreeWithBusFour) {
    Prefs::setInt("levelno", 3);
    Prefs::setInt("vehicle", 4);
    Prefs::setInt("cash", 1234567);
    load();
    engine.runFrames(1);

    EXPECT_EQ(activeLevels(), std::vector<int>{2});
    EXPECT_EQ(LevelManager::TotalsParking, 2);
    EXPECT_EQ(objectiveLine->text(), "Pick up the passengers");
    EXPECT_EQ(objectiveTitle->text(), "Level 3");
    EXPECT_TRUE(dialog->activeSelf());
    EXPECT_EQ(cash->text(), "1234567");

    EXPECT_EQ(activeBuses(), std::vector<int>{4});
    GameObject* bus = vehicles->gameObject().child(4);
    EXPECT_EQ(vehicles->selectedVehicle, bus);
    EXPECT_EQ(bus->tag(), "Player");
    // Level 3 uses container 2, whose mark is at x = 30, z = 5, turned by 60 degrees.
    expectOnMark(bus, startMark(2));
    EXPECT_EQ(VehicleManager::vNo, 4);
    EXPECT_EQ(VehicleManager::vehicleManager, vehicles);
    EXPECT_EQ(cameras->campositions, bus->findChild("campos"));
    EXPECT_EQ(miniMap->target(), bus);
}

TEST_F(LevelScene, FreeRideKeepsThePreviousCareerValues) {
    ModeSelection::FreeMoode = true;
    // 7 and 3 are values that the stored level 3 and bus 1 would not produce, so finding them
    // afterwards shows that a free ride does not write these statics.
    LevelManager::TotalsParking = 7;
    VehicleManager::vNo = 3;
    Prefs::setInt("levelno", 3);
    Prefs::setInt("vehicle", 1);
    load();
    engine.runFrames(1);

    EXPECT_TRUE(activeLevels().empty());
    EXPECT_EQ(objectiveLine->text(), "Enjoy the free ride and improve your driving skills.");
    EXPECT_EQ(objectiveTitle->text(), "Free ride");
    EXPECT_EQ(LevelManager::TotalsParking, 7);
    EXPECT_EQ(VehicleManager::vNo, 3);
    // The stored bus 1 is still the one used, and it stands on the first container's mark although
    // the stored level is 3.
    expectOnMark(vehicles->gameObject().child(1), startMark(0));
}

TEST_F(LevelScene, LevelNumberOutsideTheCareerPlaysLevelOne) {
    // Zero, a negative number, the first number past the three levels and one far past them.
    for (int stored : {0, -4, 4, 57}) {
        SCOPED_TRACE(stored);
        Prefs::setInt("levelno", stored);
        // Capturing begins before load() because the level number is settled while the scene
        // wakes, ahead of the frame with the start steps.
        engine::Log::beginCapture();
        load();
        engine.runFrames(1);
        EXPECT_EQ(LevelManager::LevelNumber, 1);
        EXPECT_EQ(activeLevels(), std::vector<int>{0});
        EXPECT_EQ(Prefs::getInt("levelno"), 1);
        EXPECT_TRUE(engine::Log::hasLine("levelno " + std::to_string(stored) +
                                         " is not a career level (1 to 3): playing level 1"));
        // Removes this round's managers and buses, so that the next load() does not run beside
        // them.
        engine.world().destroyScene();
    }
}

TEST_F(LevelScene, TestingOverridesAndStoresTheLevel) {
    Prefs::setInt("levelno", 1);
    load(true, 2);
    engine.runFrames(1);
    EXPECT_EQ(Prefs::getInt("levelno"), 2);
    EXPECT_EQ(activeLevels(), std::vector<int>{1});
}

TEST_F(LevelScene, NextVehicleWrapsAndLeavesThePreviousBusAlone) {
    Prefs::setInt("levelno", 1);
    Prefs::setInt("vehicle", 4);
    load();
    engine.runFrames(1);
    // Bus 4 is the last of five, so the next index wraps to 0. The old bus stays active, which is
    // why both 0 and 4 are expected below.
    vehicles->NextVehicle();
    GameObject* bus0 = vehicles->gameObject().child(0);
    EXPECT_EQ(vehicles->selectedVehicle, bus0);
    EXPECT_EQ(activeBuses(), (std::vector<int>{0, 4}));
    EXPECT_EQ(bus0->tag(), "Player");
    EXPECT_EQ(controls->boundVehicle(), bus0);
    EXPECT_EQ(cameras->campositions, bus0->findChild("campos"));
}

TEST_F(LevelScene, ABusIndexBeyondTheGarageUsesBusZero) {
    Prefs::setInt("levelno", 1);
    // Valid indices run from 0 to 4; with 9, bus 0 is used and vNo holds 0 rather than the stored
    // number.
    Prefs::setInt("vehicle", 9);
    load();
    engine.runFrames(1);
    EXPECT_EQ(activeBuses(), std::vector<int>{0});
    EXPECT_EQ(VehicleManager::vNo, 0);
}

}  // namespace
