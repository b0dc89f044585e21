// A fresh install walked from the main menu into the level scene by pressing the buttons a
// player presses, through the real scenes, services and UI of the shipped game.
#include <gtest/gtest.h>

#include <string>

#include "app/GameRuntime.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene_io/SceneLoader.h"
#include "engine/ui/UiSystem.h"
#include "game/menus/ModeSelection.h"
#include "game/saved/PrefKeys.h"
#include "tests/support/TempFolder.h"

namespace {

class MenuWalk : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setStdout(false);
        engine::Log::beginCapture();
        engine::Prefs::open(data.path());
        app::RuntimeDef def;
        def.windowed = false;
        def.contentDir = engine::SceneLoader::defaultContentDir();
        def.dataDir = data.path();
        ASSERT_TRUE(app::assembleRuntime(eng, def));
    }
    void TearDown() override {
        app::disassembleRuntime();
        engine::Prefs::close();
        ModeSelection::FreeMoode = false;
        engine::Log::endCapture();
    }

    // Presses the button at `path` like a finger would, waiting while an advert covers it.
    void press(const std::string& path) {
        for (int tries = 0; tries < 300; ++tries) {
            engine::GameObject* button = engine::GameObject::find(path);
            ASSERT_NE(button, nullptr) << path << " is not on screen in scene " << eng.currentSceneIndex();
            if (engine::ui::UiSystem::current()->click(*button)) {
                eng.runFrames(1);
                return;
            }
            eng.runFrames(5);
        }
        FAIL() << path << " could not be pressed";
    }
    // Runs until build index `index` is in play (at most `seconds` of game time).
    void waitForScene(int index, float seconds = 20.0f) {
        for (int f = 0; f < static_cast<int>(seconds * 50) && eng.currentSceneIndex() != index; ++f)
            eng.runFrames(1);
        ASSERT_EQ(eng.currentSceneIndex(), index);
        eng.runFrames(10);
    }

    test::TempFolder data;
    engine::Engine eng;
};

}  // namespace

TEST_F(MenuWalk, AFreshInstallReachesTheLevelSceneThroughEveryMenu) {
    ASSERT_TRUE(eng.loadSceneNow(1));
    eng.runFrames(10);
    press("Canvas/Play");
    waitForScene(2);
    press("Canvas/Career");
    press("Canvas/Play");
    waitForScene(3);
    EXPECT_EQ(PrefKeys::levelno.get(), 1) << "the level map writes level 1 on a fresh install";
    EXPECT_TRUE(engine::GameObject::find("Canvas/Locks/Lock2")) << "level 2 is locked";
    press("Canvas/Start");
    waitForScene(4);
    EXPECT_EQ(PrefKeys::vehicle.get(), 0);
    EXPECT_EQ(PrefKeys::vehiclelock(0).get(), 1);
    press("Canvas/Play");
    waitForScene(5);
}

TEST_F(MenuWalk, TheFreeRideSkipsTheLevelMap) {
    ASSERT_TRUE(eng.loadSceneNow(2));
    eng.runFrames(10);
    press("Canvas/FreeRide");
    press("Canvas/Play");
    waitForScene(4);
    EXPECT_TRUE(ModeSelection::FreeMoode);
}
