#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputFrame.h"
#include "engine/platform/detail/EventTranslator.h"
#include "engine/scene_io/SceneLoader.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/driving/GameControl.h"
#include "game/menus/LanguageSwitch.h"
#include "tests/engine/scene_io/TempContent.h"
#include "tests/support/CareerStart.h"

namespace test {

inline std::string readSource(const std::string& relative) {
    std::ifstream in(std::string(CITYBUS_SOURCE_DIR) + "/" + relative);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Career level 1 of the small fixture town with the shipped HUD template and string tables,
/// the language switch on a persistent object as the executable makes it, and the platform
/// layer fed SDL events as a window feeds it.
struct ControlsLevel : ::testing::Test {
    TempContent content{{
        {"build.json", readSource("tests/integration/fixtures/controls/build.json")},
        {"scenes/ControlsLevel.json",
         readSource("tests/integration/fixtures/controls/scenes/ControlsLevel.json")},
        {"templates/LevelHud.json", readSource("content/templates/LevelHud.json")},
    }};
    engine::Engine engine;
    engine::ui::UiSystem& ui = engine.addSubsystem(std::make_unique<engine::ui::UiSystem>());
    engine::InputFrame& inputFrame = engine.addSubsystem(std::make_unique<engine::InputFrame>());
    engine::detail::EventTranslator platform;
    GameControl* panel = nullptr;
    engine::GameObject* bus = nullptr;

    ControlsLevel() {
        startCareer(1, 11);
        engine::Log::beginCapture();
        PrefKeys::transmission.set(1);
        engine::GameObject* notices = engine::GameObject::create("Notices");
        notices->addComponent<LanguageSwitch>().stringsFolder =
            std::string(CITYBUS_SOURCE_DIR) + "/content/strings";
        notices->dontDestroyOnLoad();
    }
    ~ControlsLevel() override {
        engine::Input::reset();
        engine::Log::endCapture();
        engine::Time::setTimeScale(1.0f);
        engine::AudioListener::setVolume(1.0f);
    }
    /// Loads the level; false (and a failure) when it does not load.
    bool load() {
        if (!engine::SceneLoader::install(engine, content.dir()) || !engine.loadSceneNow(0)) {
            ADD_FAILURE() << "the level did not load";
            return false;
        }
        panel = engine::GameObject::find("Hud/Panel")->getComponent<GameControl>();
        bus = engine::GameObject::find("Buses")->findChild("Bus0");
        return panel && bus;
    }
    [[nodiscard]] engine::GameObject* hud(const std::string& path) const {
        return engine::GameObject::find("Hud")->findChild("Canvas/" + path);
    }
    /// What the player reads on the text at `path` under the HUD's canvas.
    [[nodiscard]] std::string shown(const std::string& path) const {
        engine::GameObject* o = hud(path);
        auto* t = o ? o->getComponent<engine::ui::Text>() : nullptr;
        return t ? t->shownText() : "<no text at " + path + ">";
    }
    /// A key pressed and let go, a frame each, as a player types it.
    void key(SDL_Keycode sym) {
        keyDown(sym);
        keyUp(sym);
    }
    void keyDown(SDL_Keycode sym) { sendKey(SDL_KEYDOWN, sym); }
    void keyUp(SDL_Keycode sym) { sendKey(SDL_KEYUP, sym); }

private:
    void sendKey(Uint32 type, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        (void)platform.handle(e);
        engine.runFrames(1);
    }
};

}  // namespace test
