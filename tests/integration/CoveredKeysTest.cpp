// Keys and clicks as a player sends them: SDL events pushed into the real window's queue, read by
// the platform layer, through the shipped scenes. What a dialog, a lock or an advert covers takes
// no key, and one press does one thing.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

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
#include "engine/ui/ModalLayer.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"
#include "engine/vehicle/VehicleController.h"
#include "game/menus/ModeSelection.h"
#include "game/saved/PrefKeys.h"
#include "tests/integration/HiddenWindowGame.h"
#include "tests/support/TempFolder.h"

using engine::GameObject;

namespace {

constexpr int kMainMenu = 1;
constexpr int kLevelMap = 3;
constexpr int kLevel = 5;

class CoveredKeys : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::openInMemory();  // a fresh save
        engine::Log::setStdout(false);
        engine::Random::seed(5);
        ModeSelection::FreeMoode = false;
        engine::Log::beginCapture();
        ASSERT_TRUE(test::startHiddenWindowGame(eng, data.path()));
    }
    void TearDown() override {
        app::disassembleRuntime();
        engine::Prefs::close();
        engine::Input::reset();
        engine::Time::setTimeScale(1.0f);
        ModeSelection::FreeMoode = false;
        engine::Log::endCapture();
    }

    static void push(SDL_Event e) { test::pushEvent(e); }
    static void key(SDL_Keycode sym, bool down) { test::pushKey(sym, down); }
    // A key pressed for one frame and let go, as a quick finger does.
    void tap(SDL_Keycode sym) {
        key(sym, true);
        eng.runFrames(1);
        key(sym, false);
        eng.runFrames(2);
    }
    // A mouse click at the centre of `path` (window points from the top-left, as SDL sends them).
    void click(const std::string& path) {
        const engine::Vec2 c = centre(path);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(c.x);
            e.button.y = static_cast<int>(engine::Input::screenSize().y - c.y);
            push(e);
            eng.runFrames(1);
        }
        eng.runFrames(1);
    }
    // A finger's tap at the centre of `path` (SDL's touch positions run 0..1 from the top-left).
    void touch(const std::string& path) {
        const engine::Vec2 c = centre(path);
        const engine::Vec2 screen = engine::Input::screenSize();
        for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
            SDL_Event e{};
            e.type = type;
            e.tfinger.fingerId = 7;
            e.tfinger.x = c.x / screen.x;
            e.tfinger.y = 1.0f - c.y / screen.y;
            push(e);
            eng.runFrames(1);
        }
        eng.runFrames(1);
    }
    static engine::Vec2 centre(const std::string& path) {
        GameObject* o = GameObject::find(path);
        const auto l = o ? engine::ui::RectLayout::of(*o) : std::nullopt;
        EXPECT_TRUE(l.has_value()) << path << " is not on screen";
        return l ? l->toScreen.apply(l->center()) : engine::Vec2{};
    }
    // Runs until a tap at the centre of `path` would reach it (an advert may cover the screen
    // for a few seconds of game time), at most 20 s.
    void waitUntilReachable(const std::string& path) {
        for (int f = 0; f < 1000; ++f) {
            GameObject* o = GameObject::find(path);
            GameObject* hit = o ? engine::ui::UiSystem::current()->raycast(centre(path)) : nullptr;
            if (hit && o->isAncestorOf(*hit)) return;
            eng.runFrames(1);
        }
        FAIL() << path << " stayed covered";
    }
    // What a tap at the centre of `button` presses: the first widget at or above the hit.
    static const engine::Component* tapTarget(const engine::ui::Button& button) {
        const auto l = engine::ui::RectLayout::of(button.gameObject());
        for (GameObject* o = engine::ui::UiSystem::current()->raycast(l->toScreen.apply(l->center())); o;
             o = o->parent())
            for (const auto& c : o->components())
                if (dynamic_cast<const engine::ui::PointerTarget*>(c.get()) && c->enabled()) return c.get();
        return nullptr;
    }
    [[nodiscard]] static bool shown(const std::string& path) {
        GameObject* o = GameObject::find(path);
        return o && o->activeInHierarchy();
    }

    test::TempFolder data;
    engine::Engine eng;
};

}  // namespace

TEST_F(CoveredKeys, ALockedLevelsKeyShowsTheLockAsAClickDoesAndEnterStartsNothing) {
    ASSERT_TRUE(eng.loadSceneNow(kLevelMap));
    eng.runFrames(1);
    waitUntilReachable("Canvas/Locks/Lock7");
    ASSERT_EQ(PrefKeys::levelno.get(), 1);

    tap(SDLK_7);
    EXPECT_TRUE(shown("Canvas/LockDialog"));
    tap(SDLK_RETURN);  // the lock dialog's OK, and nothing behind it
    EXPECT_FALSE(shown("Canvas/LockDialog"));
    eng.runSeconds(3.0f);
    EXPECT_EQ(PrefKeys::levelno.get(), 1) << "a locked level is never chosen";
    EXPECT_FALSE(shown("Canvas/Loading")) << "START was not pressed";
    EXPECT_EQ(eng.currentSceneIndex(), kLevelMap);

    click("Canvas/Levels/Level7");  // the mouse does the same
    EXPECT_TRUE(shown("Canvas/LockDialog"));
    tap(SDLK_ESCAPE);
    EXPECT_FALSE(shown("Canvas/LockDialog"));
    EXPECT_EQ(eng.currentSceneIndex(), kLevelMap) << "one Esc: the dialog, not BACK as well";
    touch("Canvas/Levels/Level7");  // and a finger
    EXPECT_TRUE(shown("Canvas/LockDialog"));
    tap(SDLK_RETURN);

    tap(SDLK_1);  // an open level's key, then START: the way still works
    tap(SDLK_RETURN);
    EXPECT_TRUE(shown("Canvas/Loading"));
}

TEST_F(CoveredKeys, OneEscapeClosesOneThingAndKeysStopAtADialog) {
    ASSERT_TRUE(eng.loadSceneNow(kMainMenu));
    eng.runFrames(1);
    waitUntilReachable("Canvas/Settings");
    tap(SDLK_s);
    ASSERT_TRUE(shown("Canvas/SettingsDialog"));
    tap(SDLK_ESCAPE);
    EXPECT_FALSE(shown("Canvas/SettingsDialog"));
    EXPECT_FALSE(shown("Canvas/ExitDialog")) << "the same Esc opened the exit dialog too";

    tap(SDLK_ESCAPE);  // the back key on the bare menu: the exit dialog, as always
    ASSERT_TRUE(shown("Canvas/ExitDialog"));
    tap(SDLK_RETURN);  // PLAY lies behind it
    tap(SDLK_s);
    eng.runFrames(5);
    EXPECT_EQ(eng.currentSceneIndex(), kMainMenu);
    EXPECT_FALSE(shown("Canvas/SettingsDialog"));
    tap(SDLK_ESCAPE);  // and back closes it again
    EXPECT_FALSE(shown("Canvas/ExitDialog"));
}

TEST_F(CoveredKeys, EnterResumesFromPauseWithoutTouchingTheBus) {
    PrefKeys::levelno.set(1);
    PrefKeys::vehicle.set(0);
    ASSERT_TRUE(eng.loadSceneNow(kLevel));
    eng.runFrames(1);
    const std::string dialogs = "Hud/Canvas/Dialogs/";
    waitUntilReachable(dialogs + "Objective/Box/Ok");
    tap(SDLK_RETURN);
    waitUntilReachable(dialogs + "ControlChoice/Box/Buttons");
    tap(SDLK_3);
    ASSERT_FALSE(shown(dialogs + "ControlChoice"));

    GameObject* bus = GameObject::findWithTag("Player");
    ASSERT_NE(bus, nullptr);
    auto* vehicle = bus->getComponent<engine::VehicleController>();
    ASSERT_NE(vehicle, nullptr);
    key(SDLK_w, true);
    for (int f = 0; f < 1500 && vehicle->speedKmh() < 30.0f; ++f) eng.runFrames(1);
    key(SDLK_w, false);
    ASSERT_GE(vehicle->speedKmh(), 30.0f);

    tap(SDLK_ESCAPE);  // the back key pauses
    ASSERT_TRUE(shown(dialogs + "Pause"));
    // The pause's interstitial comes up over the dialog; before its close control shows, the
    // back key belongs to the advert and must not resume the game behind it.
    for (int f = 0; f < 300 && !shown("AdOverlay/FullScreenAd"); ++f) eng.runFrames(1);
    ASSERT_TRUE(shown("AdOverlay/FullScreenAd"));
    ASSERT_FALSE(shown("AdOverlay/FullScreenAd/CloseButton"));
    tap(SDLK_ESCAPE);
    EXPECT_TRUE(shown(dialogs + "Pause")) << "the back key resumed the game behind the advert";
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    waitUntilReachable(dialogs + "Pause/Box/Resume");  // past the pause's advert
    const float speed = vehicle->speedKmh();
    const float height = bus->transform().position().y;
    tap(SDLK_RETURN);
    EXPECT_FALSE(shown(dialogs + "Pause"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    eng.runFrames(3);
    EXPECT_GT(vehicle->speedKmh(), speed - 3.0f) << "the bus was stopped dead";
    EXPECT_NEAR(bus->transform().position().y, height, 0.1f) << "the bus was lifted";
}

// The shipped screens keep the rule's promise: on each screen with no dialog up, every shortcut
// lands on something a tap there presses (a button, or the lock over a level), never on a dead
// panel; with a dialog up, its own buttons answer their keys and everything behind it is covered.
TEST_F(CoveredKeys, EveryShippedDialogCoversItsScreenAndKeepsItsOwnButtons) {
    using engine::ui::Button;
    using engine::ui::ModalLayer;
    PrefKeys::levelno.set(1);
    PrefKeys::vehicle.set(0);
    for (int scene = kMainMenu; scene <= kLevel; ++scene) {
        ASSERT_TRUE(eng.loadSceneNow(scene));
        eng.runFrames(1);  // before any advert has loaded
        std::vector<ModalLayer*> modals;
        std::vector<Button*> buttons;
        for (const auto& root : eng.world().roots()) {
            if (root->name() == "AdOverlay") continue;  // the advert SDK's own screens
            for (ModalLayer* m : root->getComponentsInChildren<ModalLayer>(true)) modals.push_back(m);
            for (Button* b : root->getComponentsInChildren<Button>(true))
                if (b->hasShortcut()) buttons.push_back(b);
        }
        ASSERT_FALSE(modals.empty()) << "scene " << scene;
        for (ModalLayer* m : modals) m->gameObject().setActive(false);
        for (const Button* b : buttons) {
            if (!b->gameObject().activeInHierarchy()) continue;
            EXPECT_NE(tapTarget(*b), nullptr)
                << "scene " << scene << ": " << b->gameObject().path() << " is covered";
        }
        for (ModalLayer* m : modals) {
            GameObject& dialog = m->gameObject();
            dialog.setActive(true);
            for (const Button* b : buttons) {
                if (!b->gameObject().activeInHierarchy()) continue;
                const engine::Component* target = tapTarget(*b);
                if (dialog.isAncestorOf(b->gameObject()))
                    EXPECT_EQ(target, b)
                        << "scene " << scene << ": " << b->gameObject().path() << " is covered";
                else  // behind the dialog: nothing, or the dialog's own button where it lies over it
                    EXPECT_TRUE(!target || dialog.isAncestorOf(target->gameObject()))
                        << "scene " << scene << ": " << b->gameObject().path() << " shows through "
                        << dialog.path();
            }
            dialog.setActive(false);
        }
    }
}
