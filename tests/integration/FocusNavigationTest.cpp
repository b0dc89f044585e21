// The shipped screens played with the keyboard alone and with a gamepad alone: SDL key and
// controller events pushed into the real window's queue, no pointer and no letter shortcut.
// The player looks where the focus ring is and presses the arrow (or d-pad) towards what they
// want, then Enter (A) to press it and Esc (B) to go back.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <string>

#include "app/GameRuntime.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene_io/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"
#include "game/menus/ModeSelection.h"
#include "game/saved/PrefKeys.h"
#include "tests/integration/HiddenWindowGame.h"
#include "tests/support/TempFolder.h"

using engine::GameObject;

namespace {

constexpr int kMainMenu = 1;
constexpr int kModeSelection = 2;
constexpr int kLevelMap = 3;
constexpr int kGarage = 4;
constexpr int kLevel = 5;

enum class Device { Keyboard, Gamepad };
enum class Act { Up, Down, Left, Right, Confirm, Back, Pause, Next, Count };
constexpr size_t kActs = static_cast<size_t>(Act::Count);

class FocusNavigation : public ::testing::TestWithParam<Device> {
protected:
    void SetUp() override {
        engine::Prefs::openInMemory();
        engine::Log::setStdout(false);
        engine::Random::seed(11);
        ModeSelection::FreeMoode = false;
        ASSERT_TRUE(test::startHiddenWindowGame(eng, data.path()));
    }
    void TearDown() override {
        app::disassembleRuntime();
        engine::Prefs::close();
        engine::Input::reset();
        engine::Time::setTimeScale(1.0f);
        ModeSelection::FreeMoode = false;
    }

    static void push(SDL_Event e) { test::pushEvent(e); }
    static void send(Act act, bool down) {
        SDL_Event e{};
        if (GetParam() == Device::Keyboard) {
            const SDL_Keycode keys[] = {SDLK_UP,     SDLK_DOWN,   SDLK_LEFT,   SDLK_RIGHT,
                                        SDLK_RETURN, SDLK_ESCAPE, SDLK_ESCAPE, SDLK_TAB};
            static_assert(std::size(keys) == kActs, "a key for every act");
            e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.sym = keys[static_cast<int>(act)];
        } else {
            const SDL_GameControllerButton buttons[] = {
                SDL_CONTROLLER_BUTTON_DPAD_UP,   SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,
                SDL_CONTROLLER_BUTTON_START,     SDL_CONTROLLER_BUTTON_DPAD_DOWN};
            static_assert(std::size(buttons) == kActs, "a button for every act");
            e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
            e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
            e.cbutton.button = static_cast<Uint8>(buttons[static_cast<int>(act)]);
        }
        push(e);
    }
    void press(Act act) {
        send(act, true);
        eng.runFrames(1);
        send(act, false);
        eng.runFrames(2);
    }
    static engine::ui::UiSystem& ui() { return *engine::ui::UiSystem::current(); }
    static engine::Vec2 centre(const GameObject& o) {
        const auto l = engine::ui::RectLayout::of(o);
        return l ? l->toScreen.apply(l->center()) : engine::Vec2{};
    }
    [[nodiscard]] static bool shown(const std::string& path) {
        GameObject* o = GameObject::find(path);
        return o && o->activeInHierarchy();
    }
    // Runs until a tap at the centre of `path` would reach it (an advert may cover it), at most 30 s.
    void waitUntilReachable(const std::string& path) {
        for (int f = 0; f < 1500; ++f) {
            GameObject* o = GameObject::find(path);
            GameObject* hit = o && o->activeInHierarchy() ? ui().raycast(centre(*o)) : nullptr;
            if (hit && o->isAncestorOf(*hit)) return;
            eng.runFrames(1);
        }
        FAIL() << path << " stayed covered";
    }
    void waitForScene(int index) {
        for (int f = 0; f < 1500 && eng.currentSceneIndex() != index; ++f) eng.runFrames(1);
        ASSERT_EQ(eng.currentSceneIndex(), index);
        eng.runFrames(2);
    }
    // Presses towards `path` until the ring is on it, as a player watching the ring does.
    void focusOn(const std::string& path) {
        waitUntilReachable(path);
        GameObject* target = GameObject::find(path);
        ASSERT_NE(target, nullptr) << path;
        for (int presses = 0; presses < 40; ++presses) {
            GameObject* at = ui().focusedObject();
            if (at == target) return;
            if (!at) {
                press(Act::Down);  // the first press shows where the ring is
                continue;
            }
            const engine::Vec2 d = centre(*target) - centre(*at);
            const bool sideways = std::abs(d.x) > std::abs(d.y);
            Act act = sideways ? (d.x > 0 ? Act::Right : Act::Left) : (d.y > 0 ? Act::Up : Act::Down);
            press(act);
            if (ui().focusedObject() != at) continue;
            // That way is blocked (or owned by driving): try the other axis, then step through.
            act = sideways ? (d.y > 0 ? Act::Up : Act::Down) : (d.x > 0 ? Act::Right : Act::Left);
            press(act);
            if (ui().focusedObject() == at) press(Act::Down);
        }
        GameObject* at = ui().focusedObject();
        FAIL() << "the ring never reached " << path << "; it is on " << (at ? at->path() : "nothing");
    }
    // Steps through the widgets in order until the ring is on `path` (the HUD, where the arrows drive).
    void stepTo(const std::string& path) {
        GameObject* target = GameObject::find(path);
        ASSERT_NE(target, nullptr) << path;
        waitUntilReachable(path);
        for (int presses = 0; presses < 40 && ui().focusedObject() != target; ++presses) press(Act::Next);
        ASSERT_EQ(ui().focusedObject(), target) << "the ring never reached " << path;
    }
    void choose(const std::string& path) {
        focusOn(path);
        press(Act::Confirm);
    }

    test::TempFolder data;
    engine::Engine eng;
};

}  // namespace

TEST_P(FocusNavigation, FromTheMainMenuToDrivingWithOneDeviceAlone) {
    ASSERT_TRUE(eng.loadSceneNow(kMainMenu));
    eng.runFrames(1);

    // The settings dialog: a switch flips from the side keys, the slider steps, back closes it.
    choose("Canvas/Settings");
    ASSERT_TRUE(shown("Canvas/SettingsDialog"));
    const int sounds = PrefKeys::sounds.get();
    focusOn("Canvas/SettingsDialog/Card/Sound/Toggle");
    press(Act::Right);
    EXPECT_EQ(PrefKeys::sounds.get(), sounds == 1 ? 0 : 1);
    const float tilt = PrefKeys::tiltsens.get();
    focusOn("Canvas/SettingsDialog/Card/Tilt/Slider");
    press(Act::Right);
    EXPECT_NEAR(PrefKeys::tiltsens.get(), tilt + 0.28f, 1e-3f);
    press(Act::Back);
    EXPECT_FALSE(shown("Canvas/SettingsDialog"));
    EXPECT_FALSE(shown("Canvas/ExitDialog")) << "one back closes one thing";

    choose("Canvas/Play");
    waitForScene(kModeSelection);
    choose("Canvas/Career");
    choose("Canvas/Play");
    waitForScene(kLevelMap);
    choose("Canvas/Levels/Level1");
    EXPECT_EQ(ui().focusedObject(), GameObject::find("Canvas/Start")) << "the ring moves on to START";
    press(Act::Confirm);
    waitForScene(kGarage);
    choose("Canvas/Play");
    waitForScene(kLevel);

    const std::string dialogs = "Hud/Canvas/Dialogs/";
    choose(dialogs + "Objective/Box/Ok");
    choose(dialogs + "ControlChoice/Box/Buttons");
    ASSERT_FALSE(shown(dialogs + "ControlChoice"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    press(Act::Pause);
    ASSERT_TRUE(shown(dialogs + "Pause"));
    choose(dialogs + "Pause/Box/Resume");
    EXPECT_FALSE(shown(dialogs + "Pause"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    // The HUD's buttons that have no pad button reach the gamepad too: stepped through in order
    // (Tab; the d-pad's up and down while its sides steer), held with Enter / A.
    stepTo("Hud/Canvas/Main/VehicleControls/Horn");
    const auto* horn =
        GameObject::find("Hud/Canvas/Main/VehicleControls/Horn")->getComponent<engine::ui::Button>();
    send(Act::Confirm, true);
    eng.runFrames(2);
    EXPECT_TRUE(horn->isPressed()) << "the horn sounds while Enter / A is held";
    send(Act::Confirm, false);
    eng.runFrames(2);
    EXPECT_FALSE(horn->isPressed());
    stepTo("Hud/Canvas/Main/PauseButton");
    press(Act::Confirm);
    EXPECT_TRUE(shown(dialogs + "Pause"));
}

INSTANTIATE_TEST_SUITE_P(KeyboardAndGamepad, FocusNavigation,
                         ::testing::Values(Device::Keyboard, Device::Gamepad), [](const auto& device) {
                             return device.param == Device::Keyboard ? "Keyboard" : "Gamepad";
                         });
