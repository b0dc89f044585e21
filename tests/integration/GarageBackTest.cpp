// The shipped garage's Back, pressed with the mouse through the platform layer.
#include <gtest/gtest.h>

#include <string>

#include "app/GameRuntime.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/detail/EventTranslator.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene_io/SceneLoader.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/menus/vehicleSelection.h"
#include "game/saved/PrefKeys.h"
#include "tests/support/TempFolder.h"

namespace {

// Plays the shipped garage with left-button events and checks what leaving through Back does to
// the scene index, the load count and the saved values. The fixture assembles the runtime without
// a window over a temporary data folder; click() waits until a raycast returns the wanted button,
// then sends press and release through the event translator. Preferences open before the runtime
// is assembled and close after it is taken down.
constexpr int kLevelMap = 3;
constexpr int kGarage = 4;

class GarageBack : public ::testing::Test {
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
        engine::Log::endCapture();
    }

    void mouse(Uint32 type, engine::Vec2 at) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(at.x);
        // The flip assumes a screen 720 units high: y = 100 goes out as row 620.
        e.button.y = static_cast<int>(720.0f - at.y);  // SDL counts rows from the top
        (void)platform.handle(e);
    }
    // Clicks the button at `path` with the mouse once nothing lies over it (an advert may).
    void click(const std::string& path) {
        // Each covered try runs 5 frames, so a button has up to 1500 frames to come free.
        for (int tries = 0; tries < 300; ++tries) {
            engine::GameObject* button = engine::GameObject::find(path);
            ASSERT_NE(button, nullptr) << path;
            const engine::Vec2 at = button->getComponent<engine::ui::RectTransform>()->screenCenter();
            if (engine::ui::UiSystem::current()->raycast(at) == button) {
                // Press and release get a frame each, so the UI sees the button down before it
                // comes up.
                mouse(SDL_MOUSEBUTTONDOWN, at);
                eng.runFrames(1);
                mouse(SDL_MOUSEBUTTONUP, at);
                eng.runFrames(1);
                return;
            }
            eng.runFrames(5);
        }
        FAIL() << path << " stayed covered";
    }

    // Declared before the engine, so the folder is destroyed after it.
    test::TempFolder data;
    engine::Engine eng;
    engine::detail::EventTranslator platform;
};

}  // namespace

TEST_F(GarageBack, BackLeavesForTheLevelMapOnceAndKeepsTheBrowsedBus) {
    PrefKeys::cash.set(50000);
    ASSERT_TRUE(eng.loadSceneNow(kGarage));
    eng.runFrames(10);
    click("Canvas/Next");
    click("Canvas/Next");
    auto* garage = engine::GameObject::find("GarageLogic")->getComponent<vehicleSelection>();
    ASSERT_EQ(garage->shownVehicle(), 2);
    // Read after the browsing clicks, so the difference below counts only loads from Back onwards.
    const int loads = eng.sceneLoadCount();
    click("Canvas/Back");
    eng.runFrames(5);
    EXPECT_EQ(eng.currentSceneIndex(), kLevelMap);
    EXPECT_EQ(eng.sceneLoadCount(), loads + 1);
    EXPECT_EQ(PrefKeys::vehicle.get(), 2);
    EXPECT_EQ(PrefKeys::cash.get(), 50000);
    EXPECT_NE(PrefKeys::vehiclelock(2).get(), 1);
}
