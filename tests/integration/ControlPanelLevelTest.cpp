#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputFrame.h"
#include "engine/platform/detail/EventTranslator.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene_io/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/KeyNames.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/vehicle/VehicleController.h"
#include "game/driving/GameControl.h"
#include "game/driving/SpeedoMeterWorking.h"
#include "game/driving/SteeringWheel.h"
#include "game/driving/TimeerScript.h"
#include "game/menus/Constants.h"
#include "game/menus/ModeSelection.h"
#include "game/mission/BusWorking.h"
#include "game/mission/GameCompleteScript.h"
#include "game/mission/checkparking.h"
#include "game/saved/PrefKeys.h"
#include "tests/engine/scene_io/TempContent.h"
#include "tests/support/CareerStart.h"

using engine::GameObject;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Career level 1 of the small fixture town with the shipped HUD template: the panel, its
/// dialogs, the fuel gauge and the speedometer as a player gets them.
struct ControlPanelLevel : ::testing::Test {
    test::TempContent content{{
        {"build.json",
         readFile(std::string(CITYBUS_SOURCE_DIR) + "/tests/integration/fixtures/controls/build.json")},
        {"scenes/ControlsLevel.json",
         readFile(std::string(CITYBUS_SOURCE_DIR) +
                  "/tests/integration/fixtures/controls/scenes/ControlsLevel.json")},
        {"templates/LevelHud.json",
         readFile(std::string(CITYBUS_SOURCE_DIR) + "/content/templates/LevelHud.json")},
    }};
    engine::Engine engine;
    engine::ui::UiSystem& ui = engine.addSubsystem(std::make_unique<engine::ui::UiSystem>());
    engine::InputFrame& inputFrame = engine.addSubsystem(std::make_unique<engine::InputFrame>());
    GameControl* panel = nullptr;
    GameObject* bus = nullptr;
    GameObject* vehicleControls = nullptr;
    GameCompleteScript* game = nullptr;

    ControlPanelLevel() {
        test::startCareer(1, 11);
        engine::Log::beginCapture();
        PrefKeys::transmission.set(1);
        if (!engine::SceneLoader::install(engine, content.dir()) || !engine.loadSceneNow(0)) {
            ADD_FAILURE() << "the level did not load";
            return;
        }
        panel = GameObject::find("Hud/Panel")->getComponent<GameControl>();
        bus = GameObject::find("Buses")->findChild("Bus0");
        vehicleControls = GameObject::find("Hud/Canvas/Main/VehicleControls");
        game = GameObject::find("LevelEnd")->getComponent<GameCompleteScript>();
    }
    ~ControlPanelLevel() override {
        engine::Input::reset();
        engine::Log::endCapture();
        engine::Time::setTimeScale(1.0f);
        engine::AudioListener::setVolume(1.0f);
    }
    [[nodiscard]] GameObject* hud(const std::string& path) const {
        return GameObject::find("Hud")->findChild("Canvas/" + path);
    }

    // The platform layer as a window feeds it: SDL events through the event translator.
    engine::detail::EventTranslator platform;
    /// A key pressed and let go, a frame each, as a player types it.
    void key(SDL_Keycode sym) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        (void)platform.handle(e);
        engine.runFrames(1);
        e.type = SDL_KEYUP;
        (void)platform.handle(e);
        engine.runFrames(1);
    }
    /// The window gains or loses the focus; the game hears it in the next frame.
    void focus(bool gained) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        (void)platform.handle(e);
        engine.runFrames(1);
    }
    /// The names of the level's dialogs on screen.
    [[nodiscard]] std::vector<std::string> dialogsShown() const {
        std::vector<std::string> names;
        GameObject* dialogs = hud("Dialogs");
        for (int i = 0; i < dialogs->childCount(); ++i)
            if (dialogs->child(i)->activeSelf()) names.push_back(dialogs->child(i)->name());
        return names;
    }
    [[nodiscard]] TimeerScript& timer() const {
        return *GameObject::find("Hud/Timer")->getComponent<TimeerScript>();
    }
};

using Names = std::vector<std::string>;

TEST_F(ControlPanelLevel, TheHudTemplateIsCleanInALevel) {
    const auto opened = engine::SceneLoader::open(content.dir());
    ASSERT_TRUE(opened) << opened.error();
    const auto& loader = opened.value();
    for (const std::string& fault : loader->check(loader->scenePath(0))) ADD_FAILURE() << fault;

    // Every button's bindings resolve, the hidden dialogs' ones included; each has a shortcut but
    // the Options screen's rows (some forty: its pages and BACK have keys, a row is pointed at).
    const auto buttons = GameObject::find("Hud")->getComponentsInChildren<engine::ui::Button>(true);
    ASSERT_FALSE(buttons.empty());
    const GameObject* options = GameObject::find("Hud/Canvas/OptionsScreen");
    ASSERT_NE(options, nullptr);
    for (const engine::ui::Button* b : buttons) {
        for (const std::string& p : b->problems()) ADD_FAILURE() << p;
        const bool row = options->isAncestorOf(b->gameObject()) && b->gameObject().name() == "Button";
        EXPECT_TRUE(row || b->hasShortcut()) << b->gameObject().path();
    }
}

// The player's road through a level, through the panel's operations alone: the objective, a
// control scheme, the race pedal to each stop, the brake while the stop holds the controls.
TEST_F(ControlPanelLevel, DrivenThroughThePanelFromTheObjectiveToACompletedLevel) {
    ASSERT_NE(panel, nullptr);
    engine.runFrames(1);
    GameObject* objective = hud("Dialogs/Objective");
    ASSERT_TRUE(objective->activeSelf());
    auto textOf = [&](const std::string& path) {
        return hud(path)->getComponent<engine::ui::Text>()->text();
    };
    EXPECT_EQ(textOf("Dialogs/Objective/Box/Title"), "Level 1");
    EXPECT_TRUE(hud("Main/VehicleControls/HandBrake")->activeSelf());  // automatic gearbox
    EXPECT_FALSE(hud("Main/VehicleControls/GearBox")->activeSelf());

    panel->objectiveok();
    EXPECT_FALSE(objective->activeSelf());
    EXPECT_TRUE(hud("Dialogs/ControlChoice")->activeSelf());
    panel->ButtonControl();
    EXPECT_FALSE(hud("Dialogs/ControlChoice")->activeSelf());
    EXPECT_EQ(panel->boundVehicle(), bus);

    auto* timer = GameObject::find("Hud/Timer")->getComponent<TimeerScript>();
    auto* speedLabel = hud("Main/VehicleControls/Speedometer/Speed")->getComponent<engine::ui::Text>();
    auto* work = bus->getComponent<BusWorking>();
    bool racing = false;
    int topSpeed = 0;
    const int frames = static_cast<int>(180.0f / engine::Time::kFixedDeltaTime);
    for (int i = 0; i < frames && !game->done; ++i) {
        const bool inHand = vehicleControls->activeSelf();
        if (inHand && !racing) {
            panel->BreakButtonReleased();
            panel->RaceButtonPressed();
        } else if (!inHand && racing) {
            panel->RaceButtonReleased();
            panel->BreakButtonPressed();
        }
        racing = inHand;
        engine.runFrames(1);
        topSpeed = std::max(topSpeed, std::stoi(speedLabel->text().empty() ? "0" : speedLabel->text()));
    }
    ASSERT_TRUE(game->done);
    EXPECT_EQ(work->taskTotal, 2);
    EXPECT_TRUE(hud("Dialogs/CompleteDialog")->activeSelf());
    EXPECT_FALSE(hud("Dialogs/FailDialog")->activeSelf());
    EXPECT_EQ(PrefKeys::cash.get(), 11000 + checkparking::passengerloadcount * 1000);
    EXPECT_EQ(textOf("Dialogs/CompleteDialog/Box/Line"),
              GameCompleteScript::rewardLine(checkparking::passengerloadcount * 1000));
    EXPECT_EQ(textOf("Dialogs/CompleteDialog/Box/TotalCash"), std::to_string(PrefKeys::cash.get()));
    EXPECT_EQ(textOf("Main/CashPanel/Cash"), std::to_string(PrefKeys::cash.get())) << "the HUD agrees";
    EXPECT_EQ(PrefKeys::levelno.get(), 2);
    EXPECT_GT(topSpeed, 20);                    // the speedometer followed the drive
    EXPECT_LT(timer->sec, timer->min * 60.0f);  // the fuel burned from the scheme choice on
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);

    // The complete dialog's next-level button reloads the level.
    const int loads = engine.sceneLoadCount();
    panel->NextLevelButtonClicked(hud("Dialogs/CompleteDialog/Box/Next"));
    engine.runFrames(1);
    EXPECT_EQ(engine.sceneLoadCount(), loads + 1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// The tilt scheme steers through the vehicle package's gyro mode, so the settings' tilt
// sensitivity changes how strongly the bus of the level turns for the same tilt.
TEST_F(ControlPanelLevel, TiltSensitivitySteersTheBusOfTheLevel) {
    ASSERT_NE(panel, nullptr);
    engine.runFrames(1);
    panel->objectiveok();
    panel->TiltControl();
    auto* drive = bus->getComponent<engine::VehicleController>();
    engine::Input::setAccelerometer({0.3f, -1.0f, 0.0f});
    // A player who never opened the settings has no sensitivity stored: the default one, 1.
    engine.runFrames(3);
    EXPECT_NEAR(drive->steering(), 0.3f, 1e-5f) << "no sensitivity stored";
    for (const float tiltsens : {1.0f, 2.0f, 0.0f}) {
        SCOPED_TRACE(tiltsens);
        PrefKeys::tiltsens.set(tiltsens);
        engine.runFrames(3);
        EXPECT_NEAR(drive->steering(), 0.3f * tiltsens, 1e-5f);
    }
    // The gearbox setting scales it too; none stored yet (a player who never opened the
    // settings) steers as the automatic default does.
    PrefKeys::tiltsens.set(1.0f);
    for (const auto& [transmission, factor] : {std::pair{2, 2.0f}, std::pair{0, 1.0f}}) {
        SCOPED_TRACE(transmission);
        PrefKeys::transmission.set(transmission);
        engine.runFrames(3);
        EXPECT_NEAR(drive->steering(), std::min(0.3f * factor, 1.0f), 1e-5f);
    }
}

// The on-screen wheel as a player turns it: press at its top, drag to its right, let go.
TEST_F(ControlPanelLevel, TheWheelSteersTheBusAndSpringsBack) {
    ASSERT_NE(panel, nullptr);
    engine.runFrames(1);
    panel->objectiveok();
    panel->SteeringControl();
    engine.runFrames(1);
    auto* wheel = hud("Main/VehicleControls/SteeringWheel")->getComponent<SteeringWheel>();
    auto* drive = bus->getComponent<engine::VehicleController>();
    const engine::Vec2 c = wheel->centerPoint;
    EXPECT_EQ(c, (engine::Vec2{160, 280}));  // the wheel's centre on the 1280x720 screen
    using Phase = engine::PointerEvent::Phase;
    engine::Input::addPointerEvent({Phase::Down, 0, {c.x, c.y + 90}});
    engine.runFrames(1);
    engine::Input::addPointerEvent({Phase::Drag, 0, {c.x + 90, c.y + 90}});
    engine.runFrames(2);
    EXPECT_NEAR(wheel->wheelAngle, 45.0f, 0.01f);
    EXPECT_NEAR(drive->steering(), 0.9f, 1e-4f);
    engine::Input::addPointerEvent({Phase::Up, 0, {c.x + 90, c.y + 90}});
    engine.runSeconds(0.5f);
    EXPECT_EQ(wheel->wheelAngle, 0.0f);
    EXPECT_EQ(drive->steering(), 0.0f);
}

// Each group of buttons as the player meets it (the driving HUD, each dialog over it, the map
// view alone): every button shown takes a mouse click and each of its keys. The bindings are
// cleared first so that nothing reloads the scene under the test; that they resolve is checked
// above.
TEST_F(ControlPanelLevel, EveryButtonTakesTheMouseAndItsKeys) {
    ASSERT_NE(panel, nullptr);
    engine.runFrames(1);
    GameObject* main = hud("Main");
    GameObject* dialogs = hud("Dialogs");
    for (engine::ui::Button* b : GameObject::find("Hud")->getComponentsInChildren<engine::ui::Button>(true)) {
        b->setOnPress({});
        b->setOnRelease({});
        b->setOnClick({});
    }
    // `group`: the path of the widgets on top.
    auto check = [&](const std::string& group) {
        SCOPED_TRACE(group);
        engine.runFrames(1);
        for (engine::ui::Button* b : GameObject::find("Hud")->getComponentsInChildren<engine::ui::Button>()) {
            const std::string& path = b->gameObject().path();
            if (path.rfind("Hud/Canvas/" + group + "/", 0) != 0) continue;  // underneath a dialog
            int presses = 0;
            engine::Connection c = b->pressed.connect([&] { ++presses; });
            EXPECT_TRUE(ui.click(b->gameObject())) << path;
            EXPECT_EQ(presses, 1) << path << " by the mouse";
            const engine::Value keys = b->type().findField("keys")->get(*b);
            for (const engine::Value& k : *keys.get<engine::Value::List>()) {
                const auto key = engine::ui::keyFromName(*k.get<std::string>());
                ASSERT_TRUE(key.has_value()) << path;
                const int before = presses;
                engine::Input::setKey(*key, true);
                engine.runFrames(1);
                engine::Input::setKey(*key, false);
                engine.runFrames(1);
                EXPECT_EQ(presses, before + 1) << path << " by " << *k.get<std::string>();
            }
        }
    };
    hud("Dialogs/Objective")->setActive(false);
    hud("Main/SpeedUp")->setActive(true);
    check("Main");
    // The other faces of the gear selector.
    hud("Main/VehicleControls/HandBrake")->setActive(false);
    hud("Main/VehicleControls/GearBox")->setActive(true);
    check("Main");
    for (const char* face : {"DriveGear", "ReverseGear", "DriveGearActive", "ReverseGearActive"}) {
        GameObject* o = hud(std::string("Main/VehicleControls/GearBox/") + face);
        o->setActive(!o->activeSelf());
    }
    check("Main");
    for (int i = 0; i < dialogs->childCount(); ++i) {
        GameObject* dialog = dialogs->child(i);
        dialog->setActive(true);
        check("Dialogs/" + dialog->name());
        dialog->setActive(false);
    }
    main->setActive(false);  // the map view
    hud("MapOverlay/CancelBtn")->setActive(true);
    check("MapOverlay");
}

// Away from the window, a running level pauses as the back key would: it stays paused, silent
// and with its fuel as it was until the player resumes.
TEST_F(ControlPanelLevel, LosingFocusPausesTheRunningLevelUntilThePlayerResumes) {
    ASSERT_NE(panel, nullptr);
    engine.runFrames(1);
    key(SDLK_RETURN);  // the objective's OK
    key(SDLK_3);       // the steering buttons
    ASSERT_EQ(dialogsShown(), Names{});
    engine.runSeconds(3.0f);
    const float fuel = timer().sec;
    ASSERT_LT(fuel, timer().min * 60.0f) << "the fuel burns while the level runs";

    focus(false);
    EXPECT_EQ(dialogsShown(), Names{"Pause"});
    EXPECT_TRUE(panel->isGamePause);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    engine.runSeconds(30.0f);
    EXPECT_EQ(timer().sec, fuel);

    focus(true);
    EXPECT_EQ(dialogsShown(), Names{"Pause"}) << "back at the window, the player resumes";
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    key(SDLK_ESCAPE);
    EXPECT_EQ(dialogsShown(), Names{});
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
    engine.runSeconds(2.0f);
    EXPECT_EQ(timer().sec, fuel - 2.0f);
}

// Over the objective (a dialog that lets the world run) focus loss opens no second dialog: the
// game stands still and silent while away and goes on when focus returns.
TEST_F(ControlPanelLevel, LosingFocusOverTheObjectiveStopsTheGameWithoutASecondDialog) {
    ASSERT_NE(panel, nullptr);
    engine.runFrames(1);
    focus(false);
    EXPECT_EQ(dialogsShown(), Names{"Objective"});
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    focus(true);
    EXPECT_EQ(dialogsShown(), Names{"Objective"});
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
}

// One dialog at a time, and the game never runs behind one that stops it: the back key, the
// pause key and fast-forward as a player presses them.
TEST_F(ControlPanelLevel, OneDialogAtATimeAndNothingRunsBehindThePause) {
    ASSERT_NE(panel, nullptr);
    engine.runFrames(1);
    hud("Main/SpeedUp")->setActive(true);  // as a stop shows it
    struct Step {
        SDL_Keycode key;
        const char* what;
        Names dialogs;
        float timeScale;
    };
    const Step steps[] = {
        {SDLK_ESCAPE, "back over the objective", {"Objective"}, 1.0f},
        {SDLK_p, "pause over the objective", {"Objective"}, 1.0f},
        {SDLK_RETURN, "objective OK", {"ControlChoice"}, 1.0f},
        {SDLK_ESCAPE, "back over the choice of controls", {"ControlChoice"}, 1.0f},
        {SDLK_3, "the steering buttons", {}, 1.0f},
        {SDLK_ESCAPE, "back pauses", {"Pause"}, 0.0f},
        {SDLK_t, "fast-forward while paused", {"Pause"}, 0.0f},
        {SDLK_k, "the controls from the pause", {"ControlChoice"}, 0.0f},
        {SDLK_t, "fast-forward behind the choice", {"ControlChoice"}, 0.0f},
        {SDLK_ESCAPE, "back to the pause", {"Pause"}, 0.0f},
        {SDLK_k, "the controls again", {"ControlChoice"}, 0.0f},
        {SDLK_2, "the wheel, back to the pause", {"Pause"}, 0.0f},
        {SDLK_ESCAPE, "resume", {}, 1.0f},
        {SDLK_t, "fast-forward in the running level", {}, 3.0f},
    };
    for (const Step& s : steps) {
        key(s.key);
        EXPECT_EQ(dialogsShown(), s.dialogs) << s.what;
        EXPECT_EQ(engine::Time::timeScale(), s.timeScale) << s.what;
    }
    EXPECT_TRUE(Constants::steercontrol);
    EXPECT_FALSE(panel->isGamePause);
}

// After the choice only the chosen scheme's steering is on screen (with tilt, a hint that says how
// to tilt); the pedals always are.
TEST_F(ControlPanelLevel, OnlyTheChosenSchemesSteeringControlsAreOnScreen) {
    ASSERT_NE(panel, nullptr);
    engine.runFrames(1);
    auto onScreen = [&](const char* path) {
        return hud(std::string("Main/VehicleControls/") + path)->activeInHierarchy();
    };
    // Before any choice the bus follows the steering buttons.
    EXPECT_TRUE(onScreen("LeftButton"));
    EXPECT_FALSE(onScreen("SteeringWheel"));
    EXPECT_FALSE(onScreen("TiltHint"));
    key(SDLK_RETURN);
    struct Case {
        SDL_Keycode key;
        const char* scheme;
        bool buttons, wheel, tilt;
    };
    const Case cases[] = {{SDLK_2, "wheel", false, true, false},
                          {SDLK_1, "tilt", false, false, true},
                          {SDLK_3, "buttons", true, false, false}};
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scheme);
        if (!first) {
            key(SDLK_ESCAPE);  // pause, then the controls
            key(SDLK_k);
        }
        key(c.key);
        if (!first) key(SDLK_ESCAPE);
        first = false;
        ASSERT_EQ(dialogsShown(), Names{});
        EXPECT_EQ(onScreen("LeftButton"), c.buttons);
        EXPECT_EQ(onScreen("RightButton"), c.buttons);
        EXPECT_EQ(onScreen("SteeringWheel"), c.wheel);
        EXPECT_EQ(onScreen("TiltHint"), c.tilt);
        EXPECT_TRUE(onScreen("RaceButton"));
        EXPECT_TRUE(onScreen("ReverseButton"));
    }
}

}  // namespace
