// The Options screen as a player uses it: SDL key and mouse events pushed into the real window's
// queue, through the shipped scenes, with the save data on disk so that a restart reads it back.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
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
#include "engine/render/Quality.h"
#include "engine/scene_io/SceneLoader.h"
#include "engine/setup/ClassWideState.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/vehicle/VehicleController.h"
#include "game/driving/KeyBindings.h"
#include "game/menus/ModeSelection.h"
#include "game/menus/OptionsScreen.h"
#include "game/saved/PrefKeys.h"
#include "tests/integration/HiddenWindowGame.h"
#include "tests/support/RunGame.h"
#include "tests/support/TempFolder.h"

using engine::GameObject;

namespace {

constexpr int kMainMenu = 1;
constexpr int kLevel = 5;
// The same screen hangs under the menu's canvas and under the level's HUD. The trailing slash lets
// a test append the rest of the path directly.
const std::string kMenuOptions = "Canvas/OptionsScreen/Screen/Card/";
const std::string kLevelOptions = "Hud/Canvas/OptionsScreen/Screen/Card/";
const std::string kDialogs = "Hud/Canvas/Dialogs/";

// Plays the game across restarts inside one test. The engine sits in an optional so that it can be
// destroyed and built again, while the data folder lives as long as the fixture and carries the
// saved files from one run to the next.
class OptionsScreenPlay : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void TearDown() override { stop(); }

    // The game as a player starts it: a window, the runtime, the save data from its folder.
    void start() {
        // Opened first, because assembling the runtime and applying the graphics options below
        // both depend on the stored values.
        engine::Prefs::open(data.path());
        engine::Log::setStdout(false);
        engine::Random::seed(5);
        ModeSelection::FreeMoode = false;
        eng.emplace();
        ASSERT_TRUE(test::startHiddenWindowGame(*eng, data.path(), &window));
        OptionsScreen::applyGraphics();  // as the game does after assembling
    }
    void stop() {
        // Does nothing without an engine, so TearDown can follow a start that never got that far.
        if (!eng) return;
        app::disassembleRuntime();
        eng.reset();
        // The window went with the engine, so the old pointer must not be kept.
        window = nullptr;
        ModeSelection::FreeMoode = false;
        engine::Time::setTimeScale(1.0f);
        engine::ClassWideState::reset();  // a fresh process: prefs closed, input released
    }
    // Only what was written to disk survives. Pointers taken before the call, such as a bus or a
    // window, are dead afterwards and have to be fetched again.
    void restart() {
        stop();
        start();
    }

    static void push(SDL_Event e) { test::pushEvent(e); }
    static void key(SDL_Keycode sym, bool down) { test::pushKey(sym, down); }
    static void padButton(SDL_GameControllerButton b, bool down) {
        // Zeroed, so every field not set here, including the controller's id, is 0.
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = static_cast<Uint8>(b);
        e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        push(e);
    }
    // Press and release are pushed in separate frames, so the game sees the button down for one
    // whole frame. The frames after the release let the screen react before the test reads it.
    void padTap(SDL_GameControllerButton b) {
        padButton(b, true);
        eng->runFrames(1);
        padButton(b, false);
        eng->runFrames(2);
    }
    void tap(SDL_Keycode sym) {
        key(sym, true);
        eng->runFrames(1);
        key(sym, false);
        eng->runFrames(2);
    }
    void click(const std::string& path) {
        GameObject* o = GameObject::find(path);
        ASSERT_NE(o, nullptr) << path;
        const auto l = engine::ui::RectLayout::of(*o);
        ASSERT_TRUE(l.has_value()) << path << " is not on screen";
        const engine::Vec2 c = l->toScreen.apply(l->center());
        // The release gets a frame of its own, as with a real mouse, so the button sees a press
        // and then a release over the same spot.
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(c.x);
            // UI positions count up from the bottom edge and SDL mouse positions down from the
            // top. On a window 720 high, a centre at y = 200 is sent as 520.
            e.button.y = static_cast<int>(engine::Input::screenSize().y - c.y);
            push(e);
            eng->runFrames(1);
        }
        eng->runFrames(1);
    }
    // Being active is not enough, since an advert or a dialog may lie over the widget. It counts
    // as reachable once a ray through its centre lands on it or on one of its children, with 1000
    // frames as the limit.
    void waitUntilReachable(const std::string& path) {
        for (int f = 0; f < 1000; ++f) {
            GameObject* o = GameObject::find(path);
            const auto l = o ? engine::ui::RectLayout::of(*o) : std::nullopt;
            GameObject* hit =
                l ? engine::ui::UiSystem::current()->raycast(l->toScreen.apply(l->center())) : nullptr;
            // A hit is possible only when the layout, and so the object, was found, which makes it
            // fine to use o here.
            if (hit && o->isAncestorOf(*hit)) return;
            eng->runFrames(1);
        }
        FAIL() << path << " stayed covered";
    }
    [[nodiscard]] static bool shown(const std::string& path) {
        GameObject* o = GameObject::find(path);
        return o && o->activeInHierarchy();
    }
    [[nodiscard]] static std::string textOf(const std::string& path) {
        GameObject* o = GameObject::find(path);
        // Hidden text is read too, and a missing object gives "(none)", so a wrong path shows up
        // as a readable mismatch instead of a crash.
        const auto* t = o ? o->getComponentInChildren<engine::ui::Text>(true) : nullptr;
        return t ? t->text() : "(none)";
    }
    [[nodiscard]] static const KeyBindings::Action& action(std::string_view name) {
        // The name has to be one of the known actions, because the result of find is dereferenced
        // without a check.
        return *KeyBindings::find(name);
    }

    void openMenuOptions() {
        ASSERT_TRUE(eng->loadSceneNow(kMainMenu));
        eng->runFrames(1);
        // The shortcut key is pressed only once the button is uncovered, as a key sent while
        // something lies over the menu might not reach it.
        waitUntilReachable("Canvas/Options");
        tap(SDLK_o);
        ASSERT_TRUE(shown(kMenuOptions + "Title"));
    }
    // Into level 1 with the button scheme, the objective confirmed.
    engine::VehicleController* startLevel() {
        PrefKeys::levelno.set(1);
        PrefKeys::vehicle.set(0);
        // An ASSERT cannot be used in a function that returns a value, so a failed load is
        // recorded and the caller checks the returned pointer.
        EXPECT_TRUE(eng->loadSceneNow(kLevel));
        eng->runFrames(1);
        waitUntilReachable(kDialogs + "Objective/Box/Ok");
        tap(SDLK_RETURN);
        waitUntilReachable(kDialogs + "ControlChoice/Box/Buttons");
        tap(SDLK_3);
        GameObject* bus = GameObject::findWithTag("Player");
        return bus ? bus->getComponent<engine::VehicleController>() : nullptr;
    }
    // Holds `sym` until the bus passes `kmh` (at most 30 s of game time); the speed reached.
    float driveWith(SDL_Keycode sym, engine::VehicleController& bus, float kmh) {
        key(sym, true);
        // A key that does nothing uses up all 1500 frames and the bus's resting speed is returned,
        // so the caller can test for a dead key as well as a live one.
        for (int f = 0; f < 1500 && bus.speedKmh() < kmh; ++f) eng->runFrames(1);
        key(sym, false);
        eng->runFrames(1);
        return bus.speedKmh();
    }

    test::TempFolder data;
    std::optional<engine::Engine> eng;
    engine::Window* window = nullptr;
};

}  // namespace

TEST_F(OptionsScreenPlay, AReboundKeyDrivesTheBusAfterARestart) {
    openMenuOptions();
    click(kMenuOptions + "Page0/race/Key/Button");
    // The dots mean the row is waiting: the next key pressed is taken as the binding and not as a
    // shortcut.
    EXPECT_EQ(textOf(kMenuOptions + "Page0/race/Key/Button"), "...");
    tap(SDLK_i);
    EXPECT_EQ(textOf(kMenuOptions + "Page0/race/Key/Button"), "I");
    tap(SDLK_ESCAPE);
    EXPECT_FALSE(shown(kMenuOptions + "Title"));
    EXPECT_FALSE(shown("Canvas/ExitDialog")) << "the Esc that closed the options opened the exit dialog";

    // From here the new binding can only come from the save data on disk.
    restart();
    engine::VehicleController* bus = startLevel();
    ASSERT_NE(bus, nullptr);
    EXPECT_LT(driveWith(SDLK_w, *bus, 10.0f), 1.0f) << "W still works the race pedal";
    EXPECT_GE(driveWith(SDLK_i, *bus, 20.0f), 20.0f) << "the rebound key does not drive";
}

TEST_F(OptionsScreenPlay, AKeyInUseMovesOrSwapsAndTheMenusKeysAreRefused) {
    openMenuOptions();
    // W belongs to GO, which keeps its arrow key.
    click(kMenuOptions + "Page0/horn/Key/Button");
    // GO has two keys, W and the up arrow, so it can give one away and still be played. That makes
    // this a move and not a swap.
    tap(SDLK_w);
    EXPECT_EQ(textOf(kMenuOptions + "Page0/horn/Key/Button"), "W");
    EXPECT_EQ(textOf(kMenuOptions + "Page0/race/Key/Button"), "\u2191");
    EXPECT_NE(textOf(kMenuOptions + "Status").find("moved from GO"), std::string::npos)
        << textOf(kMenuOptions + "Status");
    // H is now nobody's; the radio's R goes to the horn and the two swap.
    click(kMenuOptions + "Page0/horn/Key/Button");
    // The radio has no second key, so it gets what the horn held. The horn has gone from H to W to
    // R, and the radio from R to W.
    tap(SDLK_r);
    EXPECT_EQ(textOf(kMenuOptions + "Page0/horn/Key/Button"), "R");
    EXPECT_EQ(textOf(kMenuOptions + "Page0/radio/Key/Button"), "W");
    EXPECT_NE(textOf(kMenuOptions + "Status").find("swapped"), std::string::npos);
    // Enter is every dialog's main button: refused, nothing changes.
    click(kMenuOptions + "Page0/radio/Key/Button");
    tap(SDLK_RETURN);
    EXPECT_EQ(textOf(kMenuOptions + "Page0/radio/Key/Button"), "W");
    EXPECT_NE(textOf(kMenuOptions + "Status").find("not bound"), std::string::npos);
    // Esc while waiting cancels the wait and leaves the screen open.
    click(kMenuOptions + "Page0/radio/Key/Button");
    tap(SDLK_ESCAPE);
    EXPECT_TRUE(shown(kMenuOptions + "Title"));
    EXPECT_EQ(textOf(kMenuOptions + "Page0/radio/Key/Button"), "W");

    // The gamepad column: B (the brake's, and the screen's back button) goes to GO, and the
    // brake takes GO's right shoulder; the wait for a button is not a press of BACK.
    click(kMenuOptions + "Page0/race/Pad/Button");
    // Two things could go wrong with B: the screen might close, or the brake might be left without
    // a button. The checks below cover both.
    padTap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(shown(kMenuOptions + "Title"));
    EXPECT_EQ(textOf(kMenuOptions + "Page0/race/Pad/Button"), "B");
    EXPECT_EQ(textOf(kMenuOptions + "Page0/brake/Pad/Button"), "right shoulder");

    // One reset restores the keyboard and the gamepad column together, including the horn's H,
    // which no action held any more.
    click(kMenuOptions + "Page0/Reset/Button");
    EXPECT_EQ(textOf(kMenuOptions + "Page0/race/Pad/Button"), "right shoulder");
    EXPECT_EQ(textOf(kMenuOptions + "Page0/horn/Key/Button"), "H");
    EXPECT_EQ(textOf(kMenuOptions + "Page0/radio/Key/Button"), "R");
    EXPECT_EQ(textOf(kMenuOptions + "Page0/race/Key/Button"), "W or \u2191");
    restart();
    EXPECT_EQ(KeyBindings::keyText(action("race")), "W or \u2191") << "the reset was not saved";
}

TEST_F(OptionsScreenPlay, EachGraphicsOptionActsAtOnceAndIsSaved) {
    openMenuOptions();
    tap(SDLK_2);  // the page keys
    ASSERT_TRUE(shown(kMenuOptions + "Page1"));
    EXPECT_FALSE(shown(kMenuOptions + "Page0"));

    // With no preset chosen the stored value is -1 and the shadows switch decides the level. The
    // first click steps on to preset 0.
    click(kMenuOptions + "Page1/opt_quality/Choice/Button");  // from the shadows switch to preset 0
    EXPECT_EQ(engine::Quality::level(), 0);
    EXPECT_EQ(textOf(kMenuOptions + "Page1/opt_quality/Choice/Button"), engine::Quality::presets()[0].name);
    click(kMenuOptions + "Page1/opt_render_scale/Less/Button");
    EXPECT_FLOAT_EQ(engine::Quality::renderScale(), 0.95f);
    // The screen shows the scale in percent, so 0.95 reads 95.
    EXPECT_EQ(textOf(kMenuOptions + "Page1/opt_render_scale/Value"), "95");
    EXPECT_TRUE(window->vsync()) << "the saved default (on) was not applied to a window opened without";
    click(kMenuOptions + "Page1/opt_vsync/Choice/Button");
    EXPECT_FALSE(window->vsync());
    EXPECT_EQ(PrefKeys::opt_vsync.value(), 0);
    // Switched on and off again, so the restart below does not come up in full screen.
    click(kMenuOptions + "Page1/opt_fullscreen/Choice/Button");
    EXPECT_TRUE(window->fullscreen());
    click(kMenuOptions + "Page1/opt_fullscreen/Choice/Button");
    EXPECT_FALSE(window->fullscreen());
    click(kMenuOptions + "Page1/showfps/Choice/Button");
    EXPECT_EQ(PrefKeys::showfps.get(), 1);

    restart();
    // No scene is loaded yet, so these values come from the saved options applied during start().
    EXPECT_EQ(engine::Quality::level(), 0);
    EXPECT_FLOAT_EQ(engine::Quality::renderScale(), 0.95f);
    eng->runFrames(1);
    EXPECT_FALSE(window->vsync());
    // Opening the settings dialog leaves a chosen preset; its shadows switch takes over again.
    ASSERT_TRUE(eng->loadSceneNow(kMainMenu));
    eng->runFrames(1);
    waitUntilReachable("Canvas/Settings");
    tap(SDLK_s);
    ASSERT_TRUE(shown("Canvas/SettingsDialog"));
    // Opening the dialog alone must not touch the preset. Only the click on its shadows switch
    // does.
    EXPECT_EQ(engine::Quality::level(), 0);
    click("Canvas/SettingsDialog/Card/Shadows/Toggle");
    EXPECT_EQ(engine::Quality::level(), 4);
    // Back to -1, the value for no preset, so the shadows switch decides the level again after the
    // next start too.
    EXPECT_EQ(PrefKeys::opt_quality.value(), -1);
}

TEST_F(OptionsScreenPlay, FromThePauseDialogTheReadoutAndTogglePedalsActInTheRunningLevel) {
    engine::VehicleController* bus = startLevel();
    ASSERT_NE(bus, nullptr);
    EXPECT_FALSE(shown("Overlay/Fps"));
    tap(SDLK_ESCAPE);
    waitUntilReachable(kDialogs + "Pause/Box/Options");  // past the pause's advert
    tap(SDLK_o);
    ASSERT_TRUE(shown(kLevelOptions + "Title"));
    // The tilt hint on the HUD names the tilt keys as bound.
    // (hidden with the button scheme, so found from its shown parent)
    auto hint = [] {
        // The lookup starts from the parent, and the true argument takes in hidden children. The
        // text is picked by its opening words, since the key names after them are what changes.
        // Both returns must have the same type, hence the explicit std::string.
        GameObject* controls = GameObject::find("Hud/Canvas/Main/VehicleControls");
        for (auto* t : controls ? controls->getComponentsInChildren<engine::ui::Text>(true)
                                : std::vector<engine::ui::Text*>{})
            if (t->text().starts_with("TILT TO STEER")) return t->text();
        return std::string("(none)");
    };
    EXPECT_EQ(hint(), "TILT TO STEER\n(J / L keys)");
    click(kLevelOptions + "Page0/tilt_left/Key/Button");
    tap(SDLK_u);
    // One more frame, so the HUD has a chance to rewrite its hint after the binding changed.
    eng->runFrames(1);
    EXPECT_EQ(hint(), "TILT TO STEER\n(U / L keys)");
    click(kLevelOptions + "Tabs/GRAPHICS/Tab");
    click(kLevelOptions + "Page1/showfps/Choice/Button");
    EXPECT_TRUE(shown("Overlay/Fps"));
    click(kLevelOptions + "Tabs/ACCESSIBILITY/Tab");
    click(kLevelOptions + "Page3/opt_pedal_toggle/Choice/Button");
    // The options lie over the pause dialog, so this Esc may close only the upper one. The Enter
    // further down then resumes from the dialog left underneath.
    tap(SDLK_ESCAPE);
    EXPECT_FALSE(shown(kLevelOptions + "Title"));
    EXPECT_TRUE(shown(kDialogs + "Pause")) << "one Esc closes one thing";
    tap(SDLK_RETURN);
    ASSERT_FALSE(shown(kDialogs + "Pause"));

    tap(SDLK_w);  // one press holds GO
    // tap has already released the key, so speed gained during these six seconds can only come
    // from the pedal being held by the toggle.
    eng->runSeconds(6.0f);
    const float held = bus->speedKmh();
    EXPECT_GT(held, 10.0f);
    tap(SDLK_w);  // the next lets go
    eng->runSeconds(3.0f);
    // Compared with the speed just before the second press, so the check needs no fixed figure for
    // how fast the bus slows down.
    EXPECT_LT(bus->speedKmh(), held);
}

// The README's driving table is the defaults as the game prints them.
TEST(KeyTable, ReadmeMatchesTheDefaults) {
    // Three copies of the table have to agree: what the game program prints, what this process
    // builds from the same defaults, and what stands in the README between its markers.
    test::TempFolder scratch;
    const test::Outcome out = test::runGame("--print-key-table", scratch);
    ASSERT_EQ(out.status, 0) << out.err;
    EXPECT_EQ(out.out, KeyBindings::defaultsTable());
    const std::string readme = test::readFile(std::string(CITYBUS_SOURCE_DIR) + "/README.md");
    // The marker includes its line break, so the text cut out below starts exactly at the table's
    // first line.
    const std::string begin =
        "<!-- key table: written by tools/readme/key_table.py from the default bindings -->\n";
    const size_t at = readme.find(begin);
    ASSERT_NE(at, std::string::npos) << "README.md lost its key table markers";
    // Searched from the first marker onwards, so an end marker earlier in the file cannot be
    // matched.
    const size_t end = readme.find("<!-- end of key table -->", at);
    ASSERT_NE(end, std::string::npos);
    // The length leaves out the opening marker. With the marker at 100, 80 characters long, and
    // the end at 500, this takes 320 characters from position 180. The match is exact, down to the
    // last line break.
    EXPECT_EQ(readme.substr(at + begin.size(), end - at - begin.size()), out.out)
        << "README.md's key table is out of date: run tools/readme/key_table.py";
}
