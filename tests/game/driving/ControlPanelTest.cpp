/*
 * Drives a GameControl panel through its button handlers and the Escape key, then checks the scene
 * objects, the saved preferences, the recorded service calls and the engine's time scale and
 * volume. RecordingScenes supplies the scene list, InLevelScene puts the engine into scene 5 with
 * it, and ControlPanel builds the panel, fuel clock, dialogs and bus on top. Tests that need the
 * clock running first pass the objective and choose a control scheme, usually through start().
 * Time is advanced by hand in frames or seconds, so expected clock values are exact. Volume, keys
 * and the link opener are global, so the fixture puts them back when it is destroyed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputFrame.h"
#include "engine/sdk/WebLinks.h"
#include "engine/ui/Slider.h"
#include "engine/vehicle/MobileController.h"
#include "game/driving/GameControl.h"
#include "game/driving/TimeerScript.h"
#include "game/driving/VehicleStandardInput.h"
#include "game/mission/GameCompleteScript.h"
#include "game/saved/PrefKeys.h"
#include "game/services/AdsManager.h"
#include "tests/game/support/GameFixture.h"
#include "tests/support/FieldSetter.h"

using engine::GameObject;

namespace {

/// Six scenes by build index. The first load (the level scene) builds nothing; later ones are
/// only recorded and refused, so the fixture's objects stay.
class RecordingScenes final : public engine::SceneSource {
public:
    // Holds the caller's vector by reference, so a test can clear and compare its own list while
    // the engine owns this object.
    explicit RecordingScenes(std::vector<int>& loads) : loads_(loads) {}
    int sceneCount() const override { return 6; }
    std::string sceneName(int i) const override { return "scene" + std::to_string(i); }
    // The index is recorded before the decision, so a refused load still shows in the list. An
    // empty std::function is the refusal; the first call's lambda is a valid builder that happens
    // to do nothing.
    std::function<void()> prepare(int i) override {
        loads_.push_back(i);
        if (prepared_++ == 0) return [] {};
        return {};
    }

private:
    std::vector<int>& loads_;
    // Counts requests. The post-increment lets only the first one see 0, and that one is spent by
    // the InLevelScene constructor.
    int prepared_ = 0;
};

/// The engine in the level scene (build index 5), reading input edges frame by frame.
struct InLevelScene : gametest::GameFixture {
    std::vector<int> loads;
    // The scene source has to be set before the load that asks it for scene 5. The clear
    // afterwards drops that 5, so tests see only the loads they cause themselves.
    InLevelScene() {
        engine.addSubsystem(std::make_unique<engine::InputFrame>());
        engine.setSceneSource(std::make_shared<RecordingScenes>(loads));
        EXPECT_TRUE(engine.loadSceneNow(5));
        loads.clear();
    }
};

/// The level's panel with its dialogs, a fuel gauge and an unbound bus tagged "Player" with its
/// input adapter, brake lights and indicator lamps.
struct ControlPanel : InLevelScene {
    // Members are initialised in the order they are declared, so a parent must stand above its
    // children: fuelPanel before bar, bus before its lamps, carsignals before left and right.
    GameObject* fuelPanel = make("fuelpanel");
    engine::ui::Slider& bar = make("timebar", fuelPanel)->addComponent<engine::ui::Slider>();
    TimeerScript& timer = make("timer")->addComponent<TimeerScript>();
    GameObject* bus = make("bus");
    VehicleStandardInput& adapter = bus->addComponent<VehicleStandardInput>();
    // The panel is never handed these two by the fixture. Binding the bus has to find them, which
    // the scheme test checks.
    GameObject* backlights = makeInactive("backlights", bus);
    GameObject* carsignals = makeInactive("carsignals", bus);
    GameObject* rightLamps = makeInactive("right", carsignals);
    GameObject* leftLamps = makeInactive("left", carsignals);
    GameControl& panel = make("panel")->addComponent<GameControl>();
    // Addresses passed to the link opener, in order, collected here so that no browser is started.
    std::vector<std::string> opened;

    ControlPanel() {
        // The tag is how the panel finds its bus: while it reads "Untagged", a pedal press binds
        // nothing.
        bus->setTag("Player");
        // Gives the animator the two parameters that the reward test reads back with getBool.
        test::setField(fuelPanel->addComponent<engine::Animator>(), "parameters",
                       test::strings({"open", "close"}));
        // Minutes per level. With LevelNumber 1 the single entry gives 5 * 60 = 300, the bar's
        // maximum and the clock's starting value.
        timer.levelsMin = {5.0f};
        timer.timebar = &bar;
        timer.FuelShortDialoge = makeInactive("fueldialog");
        LevelManager::LevelNumber = 1;
        panel.timersScript = &timer;
        panel.fuelbar = fuelPanel;
        // Timer and panel share one dialog object, so the offer raised by the clock is the same
        // one the panel's buttons close.
        panel.fuelDialoge = timer.FuelShortDialoge;
        panel.fuelDialogeWarningText = makeInactive("warning", panel.fuelDialoge);
        panel.pauseDialoge = makeInactive("pause");
        panel.ObjectiveDialoge = make("objective");
        panel.controldialoge = makeInactive("controls");
        panel.rateUsDialoge = makeInactive("rateus");
        // Each field gets its own hidden object. They all have the same name, so tests must tell
        // them apart by field and not by a lookup.
        for (GameObject** o :
             {&panel.gearDrive, &panel.gearReverse, &panel.gearDriveActive, &panel.gearReverseActive,
              &panel.leftSignalActiveBtn, &panel.rightSignalActiveBtn, &panel.parkingSignalActiveBtn})
            *o = makeInactive("widget");
        engine::sdk::WebLinks::setOpener([this](const std::string& url) { opened.push_back(url); });
        // One frame lets the components start, and it must come after the fields above are filled
        // in. Service calls made during that start are dropped so tests can compare whole lists.
        engine.runFrames(1);
        services.calls.clear();
    }
    // The opener captures this fixture, so it must be replaced before the fixture goes away. A
    // held key or a muted listener would otherwise carry over into the next test.
    ~ControlPanel() override {
        engine::sdk::WebLinks::setOpener({});
        engine::Input::reset();
        engine::AudioListener::setVolume(1.0f);
    }
    // One frame with the key down and one with it up. Without the second frame, two calls in a row
    // would look like one long hold and give no new press edge.
    void pressBack() {
        engine::Input::setKey(engine::Key::Escape, true);
        engine.runFrames(1);
        engine::Input::setKey(engine::Key::Escape, false);
        engine.runFrames(1);
    }
    /// Objective OK and a scheme: the player's own presses start the clock.
    void start() {
        // The order matters: objectiveok brings up the controls dialog, and the scheme chosen
        // there starts the clock.
        panel.objectiveok();
        panel.ButtonControl();
    }
};

TEST_F(ControlPanel, BackKeyPausesAndResumesAndEveryPauseShowsAnInterstitial) {
    start();
    // start() itself shows and hides the banner, so those calls are dropped before the exact
    // comparison below.
    services.calls.clear();
    pressBack();
    EXPECT_TRUE(panel.isGamePause);
    EXPECT_TRUE(panel.pauseDialoge->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    // Compares the whole list, so the order counts too: the banner first, then the interstitial,
    // and nothing else.
    EXPECT_EQ(services.calls, (std::vector<std::string>{"Show_mRecBanner", "ShowInterstitial"}));

    pressBack();
    EXPECT_FALSE(panel.isGamePause);
    EXPECT_FALSE(panel.pauseDialoge->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
    EXPECT_EQ(services.calls.back(), "Hide_mRecBanner");

    // This is the second pause since the list was cleared, so a count of 2 shows that each pause
    // asks for an interstitial and the resume between them does not.
    pressBack();
    EXPECT_EQ(services.count("ShowInterstitial"), 2);
}

TEST_F(ControlPanel, BackKeyLeavesAGameFrozenByAnotherDialogAsItIs) {
    // The level has ended (or the low-fuel offer is up): the game stands still behind it, and
    // pause then resume must not set it running again.
    engine::Time::setTimeScale(0.0f);
    // The time scale is already 0 without a pause of the panel's own, so this press opens nothing.
    // The second press must not be taken for a resume, which would set the scale to 1.
    pressBack();
    EXPECT_FALSE(panel.pauseDialoge->activeSelf());
    pressBack();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(services.count("ShowInterstitial"), 0);
}

TEST_F(ControlPanel, SceneChangesReloadTheLevelOrGoToTheMenu) {
    // One row per button: levelBefore is stored in levelno ahead of the press, and the other
    // numbers are what should be found after it.
    struct Case {
        const char* name;
        std::function<void(GameControl&, GameObject*)> op;
        int levelBefore, levelAfter, scene;
        float volumeAfter;
    };
    // The replay rows start from a level number that has already moved on, so it is stepped back:
    // 7 becomes 6, and 1 wraps round to 10. The other rows leave the number alone.
    const Case cases[] = {
        {"restart", [](GameControl& p, GameObject* o) { p.RestartButtonClicked(o); }, 4, 4, 5, 0.0f},
        {"next level", [](GameControl& p, GameObject* o) { p.NextLevelButtonClicked(o); }, 5, 5, 5, 0.0f},
        {"replay after level 10", [](GameControl& p, GameObject* o) { p.LevelCompleteRestart(o); }, 1, 10, 5,
         0.0f},
        {"replay after level 6", [](GameControl& p, GameObject* o) { p.LevelCompleteRestart(o); }, 7, 6, 5,
         0.0f},
        {"main menu", [](GameControl& p, GameObject* o) { p.MainMenuClicked(o); }, 3, 3, 1, 1.0f},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrefKeys::levelno.set(c.levelBefore);
        // Pausing first sets time scale and volume to 0 and shows the banner, so each handler has
        // something to undo in the checks below.
        panel.PauseButtonClicked(nullptr);
        GameObject* button = make("button");
        loads.clear();
        c.op(panel, button);
        // The pressed button is shrunk to 0.8 as feedback, on the object passed to the handler.
        EXPECT_FLOAT_EQ(button->transform().localScale().x, 0.8f);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_EQ(engine::AudioListener::volume(), c.volumeAfter);  // a restart leaves it to the next scene
        EXPECT_EQ(PrefKeys::levelno.get(), c.levelAfter);
        EXPECT_EQ(services.calls.back(), "Hide_mRecBanner");
        // The list is read after a frame has run, so a load that is queued for the frame is
        // counted as well.
        engine.runFrames(1);
        EXPECT_EQ(loads, std::vector<int>{c.scene});
        panel.ResumeButtonClicked(nullptr);  // the fixture's panel stays: nothing was really loaded
    }
}

TEST_F(ControlPanel, ObjectiveThenSchemeStartsTheClockOnceAndBindsTheBus) {
    panel.objectiveok();
    EXPECT_FALSE(panel.ObjectiveDialoge->activeSelf());
    EXPECT_TRUE(panel.controldialoge->activeSelf());
    EXPECT_EQ(services.calls, std::vector<std::string>{"Show_mRecBanner"});

    panel.TiltControl();
    EXPECT_TRUE(Constants::starttime);
    EXPECT_TRUE(Constants::tiltcontrol);
    EXPECT_FALSE(Constants::steercontrol);
    EXPECT_EQ(engine::MobileController::mode(), engine::MobileControllerMode::Gyro);
    EXPECT_FALSE(panel.controldialoge->activeSelf());
    EXPECT_EQ(services.calls.back(), "Hide_mRecBanner");
    // Choosing a scheme also binds the bus. The fixture assigned none of these three fields, so
    // they must come from the tagged object.
    EXPECT_EQ(panel.vehiclecontrols, &adapter);
    EXPECT_EQ(panel.backlights, backlights);
    EXPECT_EQ(panel.carsignals, carsignals);
    EXPECT_EQ(bar.maxValue(), 300.0f);
    // The clock loses one unit a second: 300 - 10 = 290.
    engine.runSeconds(10.0f);
    EXPECT_EQ(timer.sec, 290.0f);

    // From the pause dialog the choice of controls goes on with the same clock.
    panel.PauseButtonClicked(nullptr);
    panel.objectiveok();
    panel.SteeringControl();
    EXPECT_TRUE(Constants::steercontrol);
    EXPECT_FALSE(Constants::tiltcontrol);
    EXPECT_EQ(timer.sec, 290.0f);
    EXPECT_EQ(bar.value(), 290.0f);
    panel.ResumeButtonClicked(nullptr);
    // Five seconds take 290 to 285. A second countdown started by the second choice of scheme
    // would have taken 10 and left 280.
    engine.runSeconds(5.0f);
    EXPECT_EQ(timer.sec, 285.0f);
    EXPECT_EQ(timer.runningSequenceCount(), 1);
}

TEST_F(ControlPanel, PedalsBeforeAnyBusIsInPlayDoNothing) {
    // Takes the bus out of the panel's sight before the first press; the fixture's start-up frame
    // has not bound it either, as the null check below shows.
    bus->setTag("Untagged");
    panel.RaceButtonPressed();
    panel.ReverseButtonPressed();
    panel.BreakButtonPressed();
    panel.LeftButtonPressed(nullptr);
    EXPECT_EQ(panel.vehiclecontrols, nullptr);
    EXPECT_EQ(adapter.forwardInput + adapter.reverseInput + adapter.handbrakeInput + adapter.steerInput,
              0.0f);

    bus->setTag("Player");  // the vehicle manager placed it: the next press binds it
    panel.RaceButtonPressed();
    EXPECT_EQ(adapter.forwardInput, 1.0f);
}

TEST_F(ControlPanel, FuelDialogButtonsPressedAgainRunOneCountdown) {
    start();
    timer.sec = 48.0f;  // the next tick leaves 47 of 300: the low-fuel offer
    bar.setValue(48.0f);
    // The video is ready while the offer comes up and gone by the time it is pressed, which leads
    // FuelWatchVideo into its warning branch.
    services.rewardedReady = true;
    // Just over a second, so exactly one tick happens before the offer stops the clock.
    engine.runSeconds(1.1f);
    ASSERT_TRUE(panel.fuelDialoge->activeSelf());
    ASSERT_FALSE(timer.counting());
    services.rewardedReady = false;

    panel.FuelWatchVideo();  // no video: the warning, and the clock runs on
    panel.FuelWatchVideo();
    EXPECT_TRUE(panel.fuelDialogeWarningText->activeSelf());
    EXPECT_TRUE(panel.fuelDialoge->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // The third press that sets the clock going again, after two on the video button. Declining
    // also has to clear the warning left by those two.
    panel.FuelDialogeNo();
    EXPECT_FALSE(panel.fuelDialoge->activeSelf());
    EXPECT_FALSE(panel.fuelDialogeWarningText->activeSelf());
    EXPECT_EQ(timer.runningSequenceCount(), 1);
    // The offer came up at 47, so three seconds leave 44. Three countdowns side by side would have
    // left 38.
    engine.runSeconds(3.0f);
    EXPECT_EQ(timer.sec, 44.0f);  // one unit a second, not two or three

    services.rewardedReady = true;
    services.calls.clear();
    // With a video ready the same button only asks for it; the exact list shows that no other
    // service call goes along.
    panel.FuelWatchVideo();
    EXPECT_EQ(services.calls, std::vector<std::string>{"ShowRewardedVideo"});
}

// With no video to watch the low-fuel offer stays up and the game runs on behind it: when the
// level ends there, the end dialog is the only one left.
TEST_F(ControlPanel, TheEndOfTheLevelIsTheOnlyDialogLeft) {
    // The script is handed only its own fail dialog. The test wires up no link to the fuel offer,
    // yet LevelFail has to close it.
    auto& ending = make("levelend")->addComponent<GameCompleteScript>();
    ending.LevelFailDialog = makeInactive("fail");
    start();
    timer.sec = 48.0f;
    bar.setValue(48.0f);
    services.rewardedReady = true;
    engine.runSeconds(1.1f);
    services.rewardedReady = false;
    panel.FuelWatchVideo();
    // Both conditions must hold before the level ends. If the offer were already closed, the
    // checks after LevelFail would pass without proving anything.
    ASSERT_TRUE(panel.fuelDialoge->activeSelf());
    ASSERT_EQ(engine::Time::timeScale(), 1.0f);
    ending.LevelFail();
    EXPECT_TRUE(ending.LevelFailDialog->activeSelf());
    EXPECT_FALSE(panel.fuelDialoge->activeSelf());
    EXPECT_FALSE(panel.fuelDialogeWarningText->activeSelf());
}

TEST_F(ControlPanel, AnyRewardedVideoRefillsTheFuel) {
    start();
    // Twenty seconds use up 20 of 300, so there is something to refill.
    engine.runSeconds(20.0f);
    ASSERT_EQ(bar.value(), 280.0f);
    // Time is stopped by hand so that the reward's effect on it can be seen.
    engine::Time::setTimeScale(0.0f);
    // The string passed with the reward does not matter to the panel: one raised for "garage"
    // refills the bus as well.
    AdsManager::RewardedVideoComplete.raise("garage");  // the dialog is not even open
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    auto* animator = fuelPanel->getComponent<engine::Animator>();
    EXPECT_TRUE(animator->getBool("open"));
    EXPECT_FALSE(animator->getBool("close"));
    // The bar is read after some frames, which gives the refill time to reach the full 300.
    engine.runFrames(25);
    EXPECT_EQ(bar.value(), 300.0f);

    // A disabled panel hears no more rewards and is no longer the registered one.
    EXPECT_EQ(GameControl::gameController, &panel);
    // Disabling has two effects: the static gameController pointer is cleared, and the panel stops
    // listening to the static reward signal. The time scale staying at 0 below shows the second.
    panel.setEnabled(false);
    EXPECT_EQ(GameControl::gameController, nullptr);
    engine::Time::setTimeScale(0.0f);
    AdsManager::RewardedVideoComplete.raise("");
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST_F(ControlPanel, RateUsAndLinksOpenTheirAddresses) {
    panel.RateUs_NotNow();
    EXPECT_FALSE(panel.rateUsDialoge->activeSelf());
    // Shown again so that the next check really sees RateUs_IlikeIt hide it.
    panel.rateUsDialoge->setActive(true);
    panel.RateUs_IlikeIt();
    EXPECT_FALSE(panel.rateUsDialoge->activeSelf());
    // RateUs_IlikeIt and feedBack open the same address. The wait outlasts the repeat window, so
    // feedBack's request counts as a new press.
    engine.runSeconds(static_cast<float>(engine::sdk::WebLinks::kRepeatSeconds) +
                      0.1f);  // not one press repeated
    panel.feedBack(nullptr);
    panel.OpenOtherUrl("https://example.org/more");
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://store.example/citybus", "https://store.example/citybus",
                                        "https://example.org/more"}));
    panel.FastForward(3.0f);
    EXPECT_EQ(engine::Time::timeScale(), 3.0f);
}

TEST_F(ControlPanel, GearSelectorFaces) {
    // The four flags are the expected visibility of each face after the press.
    struct Case {
        const char* name;
        std::function<void(GameControl&, GameObject*)> op;
        bool drive, reverse, driveActive, reverseActive;
    };
    // Active faces start hidden; the plain presses leave them so.
    const Case cases[] = {
        {"drive", [](GameControl& p, GameObject* o) { p.DriveGearPress(o); }, false, true, false, false},
        {"reverse", [](GameControl& p, GameObject* o) { p.ReverseGearPress(o); }, true, false, false, false},
        {"drive active", [](GameControl& p, GameObject* o) { p.DriveGearActivePress(o); }, true, false, false,
         true},
        {"reverse active", [](GameControl& p, GameObject* o) { p.ReverseActivePress(o); }, false, true, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With all faces hidden at the start, a row shows which ones the press itself brings up.
        // DriveGearPress raises the reverse face, while DriveGearActivePress raises the drive face
        // and the active reverse face.
        for (GameObject* o :
             {panel.gearDrive, panel.gearReverse, panel.gearDriveActive, panel.gearReverseActive})
            o->setActive(false);
        // The handlers are called without a button object here, so a null argument must be
        // accepted.
        c.op(panel, nullptr);
        EXPECT_EQ(panel.gearDrive->activeSelf(), c.drive);
        EXPECT_EQ(panel.gearReverse->activeSelf(), c.reverse);
        EXPECT_EQ(panel.gearDriveActive->activeSelf(), c.driveActive);
        EXPECT_EQ(panel.gearReverseActive->activeSelf(), c.reverseActive);
    }
}

TEST_F(ControlPanel, PedalsByGearbox) {
    // Binds the bus directly, since this test chooses no control scheme.
    panel.setDefaultControls(bus);
    struct Case {
        const char* name;
        int transmission;
        bool driveFace, reverseFace;
        float forward, reverse;
    };
    // Only setting 2 looks at the gear faces. The row with 0 shows the reverse face and still
    // drives forward. In manual the visible face decides, and with neither shown the pedal gives
    // nothing.
    const Case cases[] = {
        {"automatic", 1, false, false, 1, 0},
        {"never set: automatic pedals", 0, false, true, 1, 0},
        {"manual in drive", 2, true, false, 1, 0},
        {"manual in reverse", 2, false, true, 0, 1},
        {"manual, no face shown", 2, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrefKeys::transmission.set(c.transmission);
        panel.gearDrive->setActive(c.driveFace);
        panel.gearReverse->setActive(c.reverseFace);
        panel.RaceButtonPressed();
        EXPECT_EQ(adapter.forwardInput, c.forward);
        EXPECT_EQ(adapter.reverseInput, c.reverse);
        // One release clears both directions, whichever the press had set, so the next row starts
        // from zero.
        panel.RaceButtonReleased();
        EXPECT_EQ(adapter.forwardInput + adapter.reverseInput, 0.0f);
    }

    PrefKeys::transmission.set(2);  // manual: the reverse pedal is a brake with lights
    panel.ReverseButtonPressed();
    EXPECT_EQ(adapter.handbrakeInput, 1.0f);
    EXPECT_TRUE(backlights->activeSelf());
    panel.ReverseButtonReleased();
    EXPECT_EQ(adapter.handbrakeInput, 0.0f);
    EXPECT_FALSE(backlights->activeSelf());

    PrefKeys::transmission.set(1);
    // Forward is set beforehand to show that the automatic reverse pedal clears it as well as
    // setting reverse. The brake lights stay off on this path.
    adapter.forwardInput = 1.0f;
    panel.ReverseButtonPressed();
    EXPECT_EQ(adapter.forwardInput, 0.0f);
    EXPECT_EQ(adapter.reverseInput, 1.0f);
    EXPECT_FALSE(backlights->activeSelf());

    GameObject* left = make("left");
    // Right is pressed while left is still held. The last press wins: steering is 1, not the sum
    // of -1 and 1.
    panel.LeftButtonPressed(left);
    panel.RightButtonPressed(nullptr);
    EXPECT_EQ(adapter.steerInput, 1.0f);
    EXPECT_FLOAT_EQ(left->transform().localScale().x, 0.8f);
    // Releasing either side centres the steering, even though right was never released. It also
    // restores the button's size.
    panel.LeftButtonReleased(left);
    EXPECT_EQ(adapter.steerInput, 0.0f);
    EXPECT_FLOAT_EQ(left->transform().localScale().x, 1.0f);
}

TEST_F(ControlPanel, GearboxPanelsFollowTheSetting) {
    for (int transmission : {0, 1, 2}) {
        SCOPED_TRACE(transmission);
        PrefKeys::transmission.set(transmission);
        // A new panel for each setting, because the setting is applied when the panel starts. The
        // two fields must be filled in before the frame that starts it.
        GameControl& other = make("panel2")->addComponent<GameControl>();
        other.GearBox = makeInactive("gearbox");
        other.HandBrake = makeInactive("handbrake");
        engine.runFrames(1);
        // Only 1 shows the handbrake. An unset 0 gets the gearbox just as 2 does, although the
        // pedals treat 0 as automatic.
        EXPECT_EQ(other.GearBox->activeSelf(), transmission != 1);
        EXPECT_EQ(other.HandBrake->activeSelf(), transmission == 1);
        GameObject::destroy(&other.gameObject());
    }
}

TEST_F(ControlPanel, IndicatorsShareOneSwitch) {
    panel.setDefaultControls(bus);
    // Both sides share the isactive flag. A press while it is set switches everything off,
    // whichever side was lit, and a press while it is clear lights its own side.
    panel.leftSignal(nullptr);
    EXPECT_TRUE(panel.isactive);
    EXPECT_TRUE(carsignals->activeSelf());
    EXPECT_TRUE(leftLamps->activeSelf());
    EXPECT_TRUE(panel.leftSignalActiveBtn->activeSelf());

    panel.rightSignal(nullptr);  // only stops the left one
    EXPECT_FALSE(panel.isactive);
    for (GameObject* o : {leftLamps, rightLamps, panel.leftSignalActiveBtn, panel.rightSignalActiveBtn})
        EXPECT_FALSE(o->activeSelf());
    // A second is longer than one blink, so a blink sequence left running would have lit the lamps
    // again by now.
    engine.runSeconds(1.0f);
    EXPECT_FALSE(leftLamps->activeSelf());

    panel.rightSignal(nullptr);
    EXPECT_TRUE(rightLamps->activeSelf());
    EXPECT_TRUE(panel.rightSignalActiveBtn->activeSelf());
    EXPECT_FALSE(leftLamps->activeSelf());
    panel.rightSignal(nullptr);
    EXPECT_FALSE(rightLamps->activeSelf());
    EXPECT_EQ(panel.runningSequenceCount(), 0);
}

TEST_F(ControlPanel, HazardLightsBlinkEveryPointEightSecondsAndFreezeWithTime) {
    panel.setDefaultControls(bus);
    // Both lamps are switched on once, and the blinking is then read on their parent, carsignals,
    // which hides or shows the two together.
    panel.ParkingSignal(nullptr);
    EXPECT_TRUE(leftLamps->activeSelf());
    EXPECT_TRUE(rightLamps->activeSelf());
    // Samples in the middle of each half: on 0..0.3, off 0.3..0.8, on again from 0.8.
    const std::pair<float, bool> samples[] = {
        {0.14f, true}, {0.3f, false}, {0.3f, false}, {0.2f, true}, {0.3f, false}};
    // The steps add up to 0.14, 0.44, 0.74, 0.94 and 1.24 seconds. With a period of 0.8 the last
    // two fall 0.14 and 0.44 into the second blink, so lit, then dark.
    for (const auto& [advance, lit] : samples) {
        engine.runSeconds(advance);
        EXPECT_EQ(carsignals->activeSelf(), lit);
        EXPECT_EQ(panel.parkingSignalActiveBtn->activeSelf(), lit);
    }
    engine::Time::setTimeScale(0.0f);
    engine.runSeconds(2.0f);
    EXPECT_FALSE(carsignals->activeSelf());  // frozen in the off half
    engine::Time::setTimeScale(1.0f);
    // The blink stopped at 1.24, so 0.4 more brings it to 1.64, just past the next switch-on at
    // 1.6.
    engine.runSeconds(0.4f);
    EXPECT_TRUE(carsignals->activeSelf());

    panel.ParkingSignal(nullptr);
    EXPECT_FALSE(leftLamps->activeSelf());
    EXPECT_FALSE(rightLamps->activeSelf());
    EXPECT_FALSE(panel.parkingSignalActiveBtn->activeSelf());
}

TEST_F(ControlPanel, TwoDoorPressesSendPassengersInThenOutAndOpenTheDoorsBothTimes) {
    std::vector<bool> door, busDoor;
    // Both signals are static members, so they are connected through the class and not through
    // this panel.
    engine::Connection a = GameControl::door.connect([&](bool v) { door.push_back(v); });
    engine::Connection b = GameControl::BusDoorEvent.connect([&](bool v) { busDoor.push_back(v); });
    panel.busdoorbtn = make("doorbutton");
    panel.SpeedUppassengers = makeInactive("speedup");
    panel.BusDoor();
    panel.BusDoor();
    // The first signal carries a direction that flips with each press, while the second sends true
    // each time.
    EXPECT_EQ(door, (std::vector<bool>{true, false}));
    EXPECT_EQ(busDoor, (std::vector<bool>{true, true}));
    EXPECT_FALSE(panel.busdoorbtn->activeSelf());
    EXPECT_TRUE(panel.SpeedUppassengers->activeSelf());
}

}  // namespace
