/*
 * Connects the on-screen buttons of a level to the bus, the clock and the dialogs. Button
 * operations arrive by the names given in describe(); pedals and arrows go through input() into
 * the bus's VehicleStandardInput, while pause, fuel and focus changes act on the global time scale
 * or listener volume. A scheme choice starts the level clock, or returns to the pause dialog if it
 * was opened from there. Signals bring in finished reward videos and the end of the level, and are
 * connected from enable to disable. The gear engaged is not stored but read from which gear object
 * is shown.
 */
#include "game/driving/GameControl.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/sdk/WebLinks.h"
#include "engine/vehicle/MobileController.h"
#include "game/driving/ControlSchemeView.h"
#include "game/driving/TimeerScript.h"
#include "game/driving/VehicleStandardInput.h"
#include "game/menus/Constants.h"
#include "game/menus/SoundManager.h"
#include "game/mission/GameCompleteScript.h"
#include "game/mission/LevelServices.h"
#include "game/mission/VehicleManager.h"
#include "game/saved/PrefKeys.h"
#include "game/services/AdsManager.h"

GameControl* GameControl::gameController = nullptr;
// Carries the panel's new door flag, while BusDoorEvent is raised with true on each press.
engine::Signal<bool> GameControl::door;
engine::Signal<bool> GameControl::BusDoorEvent;

namespace {

constexpr float kPressedScale = 0.8f;
constexpr int kAutomatic = 1;
constexpr int kManual = 2;

void show(engine::GameObject* o, bool on) {
    if (o) o->setActive(on);
}
bool shown(const engine::GameObject* o) { return o && o->activeSelf(); }
void scale(engine::GameObject* o, float s) {
    if (o) o->transform().setLocalScale(s);
}
bool manualGearbox() { return PrefKeys::transmission.get() == kManual; }

}  // namespace

// Scenes refer to these strings, so a member may be renamed in the code but its string has to stay
// as the scenes spell it.
void GameControl::describe(engine::Fields<GameControl>& fields) {
    fields.field("sound", &GameControl::sound)
        .field("pauseDialoge", &GameControl::pauseDialoge)
        .field("ObjectiveDialoge", &GameControl::ObjectiveDialoge)
        .field("controldialoge", &GameControl::controldialoge)
        .field("fuelDialoge", &GameControl::fuelDialoge)
        .field("fuelDialogeWarningText", &GameControl::fuelDialogeWarningText)
        .field("timersScript", &GameControl::timersScript)
        .field("fuelbar", &GameControl::fuelbar)
        .field("isGamePause", &GameControl::isGamePause)
        .field("rateUsDialoge", &GameControl::rateUsDialoge)
        .field("vehiclecontrols", &GameControl::vehiclecontrols)
        .field("HandBrake", &GameControl::HandBrake)
        .field("gearDrive", &GameControl::gearDrive)
        .field("gearReverse", &GameControl::gearReverse)
        .field("gearDriveActive", &GameControl::gearDriveActive)
        .field("gearReverseActive", &GameControl::gearReverseActive)
        .field("GearBox", &GameControl::GearBox)
        .field("backlights", &GameControl::backlights)
        .field("carsignals", &GameControl::carsignals)
        .field("vehicleUiControls", &GameControl::vehicleUiControls)
        .field("leftSignalActiveBtn", &GameControl::leftSignalActiveBtn)
        .field("rightSignalActiveBtn", &GameControl::rightSignalActiveBtn)
        .field("parkingSignalActiveBtn", &GameControl::parkingSignalActiveBtn)
        .field("isactive", &GameControl::isactive)
        .field("busdoorbtn", &GameControl::busdoorbtn)
        .field("SpeedUppassengers", &GameControl::SpeedUppassengers)
        .field("temp", &GameControl::temp)
        .call("PauseButtonClicked", &GameControl::PauseButtonClicked)
        .call("ResumeButtonClicked", &GameControl::ResumeButtonClicked)
        .call("RestartButtonClicked", &GameControl::RestartButtonClicked)
        .call("LevelCompleteRestart", &GameControl::LevelCompleteRestart)
        .call("MainMenuClicked", &GameControl::MainMenuClicked)
        .call("NextLevelButtonClicked", &GameControl::NextLevelButtonClicked)
        .call("objectiveok", &GameControl::objectiveok)
        .call("FuelDialogeNo", &GameControl::FuelDialogeNo)
        .call("FuelWatchVideo", &GameControl::FuelWatchVideo)
        .call("EarnReward_FromVideo", &GameControl::EarnReward_FromVideo)
        .call("FastForward", &GameControl::FastForward)
        .call("RateUs_IlikeIt", &GameControl::RateUs_IlikeIt)
        .call("RateUs_NotNow", &GameControl::RateUs_NotNow)
        .call("feedBack", &GameControl::feedBack)
        .call("OpenOtherUrl", &GameControl::OpenOtherUrl)
        .call("ButtonReleased", &GameControl::ButtonReleased)
        .call("CameraSwitchPressed", &GameControl::CameraSwitchPressed)
        .call("CameraSwitchReleased", &GameControl::CameraSwitchReleased)
        .call("setDefaultControls", &GameControl::setDefaultControls)
        .call("VehicleControlsActive", &GameControl::VehicleControlsActive)
        .call("TiltControl", &GameControl::TiltControl)
        .call("SteeringControl", &GameControl::SteeringControl)
        .call("ButtonControl", &GameControl::ButtonControl)
        .call("DriveGearPress", &GameControl::DriveGearPress)
        .call("ReverseGearPress", &GameControl::ReverseGearPress)
        .call("DriveGearActivePress", &GameControl::DriveGearActivePress)
        .call("ReverseActivePress", &GameControl::ReverseActivePress)
        .call("RaceButtonPressed", &GameControl::RaceButtonPressed)
        .call("RaceButtonReleased", &GameControl::RaceButtonReleased)
        .call("ReverseButtonPressed", &GameControl::ReverseButtonPressed)
        .call("ReverseButtonReleased", &GameControl::ReverseButtonReleased)
        .call("BreakButtonPressed", &GameControl::BreakButtonPressed)
        .call("BreakButtonReleased", &GameControl::BreakButtonReleased)
        .call("LeftButtonPressed", &GameControl::LeftButtonPressed)
        .call("LeftButtonReleased", &GameControl::LeftButtonReleased)
        .call("RightButtonPressed", &GameControl::RightButtonPressed)
        .call("RightButtonReleased", &GameControl::RightButtonReleased)
        .call("NosButtonPressed", &GameControl::NosButtonPressed)
        .call("NosButtonReleased", &GameControl::NosButtonReleased)
        .call("ResetInputs", &GameControl::ResetInputs)
        .call("leftSignal", &GameControl::leftSignal)
        .call("rightSignal", &GameControl::rightSignal)
        .call("ParkingSignal", &GameControl::ParkingSignal)
        .call("HornBtnClick", &GameControl::HornBtnClick)
        .call("HornBtnOff", &GameControl::HornBtnOff)
        .call("radiobtn", &GameControl::radiobtn)
        .call("BusDoor", &GameControl::BusDoor)
        .call("ResetSignalLights", &GameControl::ResetSignalLights);
}

// ---- life cycle

void GameControl::onEnable() {
    // Both handlers hold this, so onDisable drops the connections before the panel can go away.
    reward_ =
        AdsManager::RewardedVideoComplete.connect([this](const std::string& p) { EarnReward_FromVideo(p); });
    ended_ = GameCompleteScript::levelEnded.connect([this] { closeDialogs(); });
    gameController = this;
}

void GameControl::onDisable() {
    reward_.disconnect();
    ended_.disconnect();
    // The registered panel retires with its scene. It is not destroyed from here: a disable
    // step also runs while the scene itself is being torn down.
    if (gameController == this) gameController = nullptr;
}

void GameControl::onStart() {
    const bool automatic = PrefKeys::transmission.get() == kAutomatic;
    show(GearBox, !automatic);
    show(HandBrake, automatic);
    LevelServices::current().Hide_mRecBanner();
}

void GameControl::onUpdate() {
    if (!engine::Input::backPressed()) return;
    // The pause dialog is tried first. If neither case fits, the press ends in PauseButtonClicked,
    // where canPause() turns it down while another dialog is up or the game stands still.
    if (shown(pauseDialoge)) {
        ResumeButtonClicked(nullptr);
    } else if (isGamePause && shown(controldialoge)) {
        // The choice of controls opened from the pause dialog: back goes back to the pause.
        click();
        show(controldialoge, false);
        show(pauseDialoge, true);
    } else {
        PauseButtonClicked(nullptr);
    }
}

bool GameControl::otherDialogShown() const {
    return shown(ObjectiveDialoge) || shown(controldialoge) || shown(fuelDialoge) || shown(rateUsDialoge);
}

bool GameControl::canPause() const {
    // One dialog at a time. A game frozen by something else (the complete or fail dialog, the
    // low-fuel offer, the map) stays as it is: the resume would set it running behind it.
    return !shown(pauseDialoge) && !otherDialogShown() && engine::Time::timeScale() > 0.0f;
}

void GameControl::closeDialogs() {
    // The low-fuel offer lets the game run once no video was found: the fuel may run out, or
    // the last stop be made, behind it.
    show(fuelDialogeWarningText, false);
    for (engine::GameObject* dialog :
         {fuelDialoge, ObjectiveDialoge, controldialoge, pauseDialoge, rateUsDialoge})
        show(dialog, false);
}

void GameControl::onApplicationFocus(bool focused) {
    if (!focused) {
        // A second loss of focus in a row must not get further: it would save the volume already
        // set to 0 and bring the game back silent.
        if (away_) return;
        away_ = true;
        // Read before PauseButtonClicked, which sets the volume to 0.
        volumeBeforeAway_ = engine::AudioListener::volume();
        // In plain play this opens the pause dialog, and coming back leaves the game paused. With
        // the objective dialog up at scale 1, canPause() is false, so 1 is saved, the scale goes
        // to 0, and the return puts it back to 1.
        if (canPause()) {
            PauseButtonClicked(nullptr);
        } else if (engine::Time::timeScale() > 0.0f) {
            // A dialog that lets the game run is up (the objective, the choice of controls):
            // nothing moves and no fuel burns while the player is away.
            scaleBeforeAway_ = engine::Time::timeScale();
            engine::Time::setTimeScale(0.0f);
        }
        engine::AudioListener::setVolume(0.0f);
        return;
    }
    if (!away_) return;
    away_ = false;
    if (scaleBeforeAway_ > 0.0f && engine::Time::timeScale() == 0.0f)
        engine::Time::setTimeScale(scaleBeforeAway_);
    // The saved scale is used once and then cleared, so a later return from a pause does not set
    // the game running.
    scaleBeforeAway_ = 0.0f;
    // The pause dialog keeps the game silent until the player resumes.
    if (!isGamePause) engine::AudioListener::setVolume(volumeBeforeAway_);
}

void GameControl::click() const {
    if (sound) sound->ButtonClickSound();
}

// ---- pause, scene changes, dialogs

void GameControl::PauseButtonClicked(engine::GameObject* /*obj*/) {
    if (!canPause()) return;
    isGamePause = true;
    click();
    engine::Time::setTimeScale(0.0f);
    show(pauseDialoge, true);
    engine::AudioListener::setVolume(0.0f);
    // False goes with pausing and true with resuming, the reverse of what the method's name
    // suggests.
    if (VehicleManager::vehicleManager) VehicleManager::vehicleManager->PauseVehicleSounds(false);
    LevelServices::current().Show_mRecBanner();
    LevelServices::current().ShowInterstitial();
}

void GameControl::ResumeButtonClicked(engine::GameObject* /*obj*/) {
    isGamePause = false;
    click();
    // Normal speed, not the one before the pause: a FastForward speed has to be chosen again.
    engine::Time::setTimeScale(1.0f);
    show(pauseDialoge, false);
    engine::AudioListener::setVolume(1.0f);
    if (VehicleManager::vehicleManager) VehicleManager::vehicleManager->PauseVehicleSounds(true);
    LevelServices::current().Hide_mRecBanner();
}

// First step of restart, next level and main menu. These can be pressed with the time scale at 0,
// and the scale is global, so it goes back to 1 before a scene is loaded.
void GameControl::sceneChange(engine::GameObject* obj) {
    scale(obj, kPressedScale);
    click();
    engine::Time::setTimeScale(1.0f);
}

void GameControl::RestartButtonClicked(engine::GameObject* obj) {
    sceneChange(obj);
    LevelServices::current().Hide_mRecBanner();
    engine::SceneManager::loadScene(engine::SceneManager::activeSceneIndex());
}

void GameControl::LevelCompleteRestart(engine::GameObject* obj) {
    sceneChange(obj);
    // With 7 stored, 6 is written back, the level just completed, before the scene loads again.
    const int level = PrefKeys::levelno.get();
    // Completing level 10 wrapped "levelno" to 1: stepping back from 1 replays level 10.
    PrefKeys::levelno.set(level == 1 ? 10 : level - 1);
    LevelServices::current().Hide_mRecBanner();
    engine::SceneManager::loadScene(engine::SceneManager::activeSceneIndex());
}

void GameControl::MainMenuClicked(engine::GameObject* obj) {
    sceneChange(obj);
    engine::AudioListener::setVolume(1.0f);
    LevelServices::current().Hide_mRecBanner();
    engine::SceneManager::loadScene(1);
}

// The level number is left alone, since completing the level already moved it on; the same scene
// index is loaded again.
void GameControl::NextLevelButtonClicked(engine::GameObject* obj) {
    sceneChange(obj);
    LevelServices::current().Hide_mRecBanner();
    engine::SceneManager::loadScene(engine::SceneManager::activeSceneIndex());
}

void GameControl::objectiveok() {
    click();
    show(ObjectiveDialoge, false);
    // From the pause dialog the choice takes its place until a scheme is picked.
    if (isGamePause) show(pauseDialoge, false);
    show(controldialoge, true);
    LevelServices::current().Show_mRecBanner();
}

void GameControl::FuelDialogeNo() {
    click();
    engine::Time::setTimeScale(1.0f);
    show(fuelDialogeWarningText, false);
    show(fuelDialoge, false);
    if (timersScript) timersScript->StartTimeAgain();
}

// With a video at hand the dialog and the time scale stay as they are here, and the reward comes
// later through RewardedVideoComplete. Without one the clock and the game run on behind the
// dialog, which stays up with the warning shown.
void GameControl::FuelWatchVideo() {
    if (LevelServices::current().CheckRewardedVideoIsAvailable()) {
        LevelServices::current().ShowRewardedVideo();
        return;
    }
    if (timersScript) timersScript->StartTimeAgain();
    show(fuelDialogeWarningText, true);
    engine::Time::setTimeScale(1.0f);
}

// Called by the RewardedVideoComplete signal or by name from a scene; the placement is not looked
// at. Unlike FuelDialogeNo, which lets the clock go on with StartTimeAgain(), it calls
// ResetTime().
void GameControl::EarnReward_FromVideo(std::string /*placement*/) {
    show(fuelDialogeWarningText, false);
    show(fuelDialoge, false);
    engine::Time::setTimeScale(1.0f);
    if (auto* animator = fuelbar ? fuelbar->getComponent<engine::Animator>() : nullptr) {
        animator->setBool("close", false);
        animator->setBool("open", true);
    }
    if (timersScript) timersScript->ResetTime();
}

void GameControl::FastForward(float speed) {
    // Any speed above 0 would set a frozen game moving behind its dialog.
    if (isGamePause || engine::Time::timeScale() == 0.0f) return;
    engine::Time::setTimeScale(speed);
}

void GameControl::RateUs_IlikeIt() {
    click();
    show(rateUsDialoge, false);
    engine::sdk::WebLinks::open(LevelServices::current().rateUsLink());
}

void GameControl::RateUs_NotNow() {
    click();
    show(rateUsDialoge, false);
}

void GameControl::feedBack(engine::GameObject* /*obj*/) {
    click();
    engine::sdk::WebLinks::open(LevelServices::current().rateUsLink());
}

void GameControl::OpenOtherUrl(std::string link) {
    click();
    engine::sdk::WebLinks::open(link);
}

void GameControl::ButtonReleased(engine::GameObject* obj) { scale(obj, 1.0f); }
void GameControl::CameraSwitchPressed(engine::GameObject* /*obj*/) {}
void GameControl::CameraSwitchReleased(engine::GameObject* obj) { scale(obj, 1.0f); }

// ---- schemes, pedals and gears

void GameControl::setDefaultControls(engine::GameObject* obj) {
    boundVehicle_ = obj;
    vehiclecontrols = obj ? obj->getComponent<VehicleStandardInput>() : nullptr;
    backlights = obj ? obj->findChild("backlights") : nullptr;
    carsignals = obj ? obj->findChild("carsignals") : nullptr;
}

// The bus found is kept in vehiclecontrols, so the search by tag is repeated until it succeeds and
// then left out. A null result means there is no bus with that component yet, and callers have to
// test for it.
VehicleStandardInput* GameControl::input() {
    if (!vehiclecontrols) {
        // The vehicle manager binds the panel only when it switches buses; the first bus of a
        // level is the one it tagged as in play.
        if (engine::GameObject* bus = engine::GameObject::findWithTag("Player")) setDefaultControls(bus);
    }
    return vehiclecontrols;
}

void GameControl::VehicleControlsActive(bool isActive) { show(vehicleUiControls, isActive); }

// Both flags false stand for the button scheme. The flags are set before schemeChosen is raised,
// because ControlSchemeView reads them inside its handler, and starttime is what FirstRunGuide
// waits for. The closing input() call fills vehiclecontrols, which the guide and the indicators
// read directly.
void GameControl::chooseScheme(bool tilt, bool steer, int mobileMode) {
    Constants::starttime = true;
    Constants::tiltcontrol = tilt;
    Constants::steercontrol = steer;
    show(controldialoge, false);
    ControlSchemeView::schemeChosen.raise();
    if (isGamePause) show(pauseDialoge, true);
    engine::MobileController::setMode(static_cast<engine::MobileControllerMode>(mobileMode));
    // From the pause dialog the clock goes on where it was.
    if (!isGamePause && timersScript) timersScript->settime();
    LevelServices::current().Hide_mRecBanner();
    (void)input();
}

void GameControl::TiltControl() {
    chooseScheme(true, false, static_cast<int>(engine::MobileControllerMode::Gyro));
}
void GameControl::SteeringControl() {
    chooseScheme(false, true, static_cast<int>(engine::MobileControllerMode::SteeringWheel));
}
void GameControl::ButtonControl() {
    chooseScheme(false, false, static_cast<int>(engine::MobileControllerMode::TouchScreen));
}

// The shown gear object is the gear: with a manual gearbox RaceButtonPressed drives forward while
// gearDrive is shown and backward while gearReverse is. Pressing the shown drive gear therefore
// changes to reverse.
void GameControl::DriveGearPress(engine::GameObject* /*obj*/) {
    show(gearDrive, false);
    show(gearReverse, true);
}

void GameControl::ReverseGearPress(engine::GameObject* /*obj*/) {
    show(gearDrive, true);
    show(gearReverse, false);
}

// After this call gearDrive and gearReverseActive are on and the other two off, so GO drives
// forward. ReverseActivePress sets the exact opposite.
void GameControl::DriveGearActivePress(engine::GameObject* /*obj*/) {
    show(gearDrive, true);
    show(gearReverse, false);
    show(gearDriveActive, false);
    show(gearReverseActive, true);
}

void GameControl::ReverseActivePress(engine::GameObject* /*obj*/) {
    show(gearDrive, false);
    show(gearReverse, true);
    show(gearDriveActive, true);
    show(gearReverseActive, false);
}

void GameControl::showBacklights(bool on) const { show(backlights, on); }

// With opt_pedal_toggle at 1 the first press sets the input and the latch, and its release is
// ignored. The second press clears both inputs and the latch; its release then clears the inputs
// again, changing nothing. Without the option the latch stays false and GO works while held.
void GameControl::RaceButtonPressed() {
    VehicleStandardInput* in = input();
    if (!in) return;
    if (raceLatched_) {  // the second press of a toggled GO lets go
        raceLatched_ = false;
        in->forwardInput = in->reverseInput = 0.0f;
        return;
    }
    raceLatched_ = PrefKeys::opt_pedal_toggle.value() == 1;
    if (!manualGearbox() || shown(gearDrive)) {
        in->forwardInput = 1.0f;
    } else if (shown(gearReverse)) {
        in->forwardInput = 0.0f;
        in->reverseInput = 1.0f;
    }
}

void GameControl::RaceButtonReleased() {
    if (raceLatched_) return;
    if (VehicleStandardInput* in = input()) in->forwardInput = in->reverseInput = 0.0f;
}

// With a manual gearbox reversing is a matter of the gear, so this pedal brakes through the
// handbrake input and turns on the backlights. Otherwise it is the reverse pedal. Either way a
// latched GO is let go first, or its input would stay on after the press.
void GameControl::ReverseButtonPressed() {
    VehicleStandardInput* in = input();
    if (!in) return;
    if (raceLatched_) in->forwardInput = in->reverseInput = 0.0f;
    raceLatched_ = false;
    if (manualGearbox()) {
        in->handbrakeInput = 1.0f;
        showBacklights(true);
    } else {
        in->forwardInput = 0.0f;
        in->reverseInput = 1.0f;
    }
}

void GameControl::ReverseButtonReleased() {
    VehicleStandardInput* in = input();
    if (!in) return;
    if (manualGearbox()) {
        in->handbrakeInput = 0.0f;
        showBacklights(false);
    } else {
        in->forwardInput = in->reverseInput = 0.0f;
    }
}

// Ends a latched GO for good: letting the brake go later does not bring the forward input back. A
// GO that is merely held keeps its input under the brake.
void GameControl::BreakButtonPressed() {
    if (VehicleStandardInput* in = input()) {
        if (raceLatched_) in->forwardInput = in->reverseInput = 0.0f;
        in->handbrakeInput = 1.0f;
    }
    raceLatched_ = false;
    showBacklights(true);
}

void GameControl::BreakButtonReleased() {
    if (VehicleStandardInput* in = input()) in->handbrakeInput = 0.0f;
    showBacklights(false);
}

// Both arrows write the same steerInput, -1 for left and 1 for right. The last press wins, and the
// release of either one sets it to 0.
void GameControl::LeftButtonPressed(engine::GameObject* obj) {
    scale(obj, kPressedScale);
    if (VehicleStandardInput* in = input()) in->steerInput = -1.0f;
}

void GameControl::LeftButtonReleased(engine::GameObject* obj) {
    scale(obj, 1.0f);
    if (VehicleStandardInput* in = input()) in->steerInput = 0.0f;
}

void GameControl::RightButtonPressed(engine::GameObject* obj) {
    scale(obj, kPressedScale);
    if (VehicleStandardInput* in = input()) in->steerInput = 1.0f;
}

void GameControl::RightButtonReleased(engine::GameObject* obj) {
    scale(obj, 1.0f);
    if (VehicleStandardInput* in = input()) in->steerInput = 0.0f;
}

// ---- indicators, horn, radio, door

void GameControl::ResetSignalLights() {
    // The blink sequence restarts itself, so it has to be stopped before the lamps are put out, or
    // it would light them again.
    stopAllSequences();
    // The three signal buttons all come through here first, so presses take turns: with isactive
    // false, left starts blinking; a following press on right turns everything off, and one more
    // starts right.
    isactive = !isactive;
    if (carsignals) {
        show(carsignals->child(0), false);
        show(carsignals->child(1), false);
    }
    show(leftSignalActiveBtn, false);
    show(rightSignalActiveBtn, false);
    show(parkingSignalActiveBtn, false);
    if (vehiclecontrols) vehiclecontrols->indicator = 0;
}

void GameControl::leftSignal(engine::GameObject* /*obj*/) {
    ResetSignalLights();
    if (!isactive) return;
    if (vehiclecontrols) vehiclecontrols->indicator = -1;
    // The lamp is a child and needs its parent on to be seen; ParkingSignal blinks the parent and
    // may have left it off.
    show(carsignals, true);
    startSequence(Signalactivated(carsignals ? carsignals->child(1) : nullptr, leftSignalActiveBtn));
}

void GameControl::rightSignal(engine::GameObject* /*obj*/) {
    ResetSignalLights();
    if (!isactive) return;
    if (vehiclecontrols) vehiclecontrols->indicator = 1;
    show(carsignals, true);
    startSequence(Signalactivated(carsignals ? carsignals->child(0) : nullptr, rightSignalActiveBtn));
}

void GameControl::ParkingSignal(engine::GameObject* /*obj*/) {
    // No direction is set afterwards, so the indicator stays at the 0 written by the reset.
    ResetSignalLights();
    if (!isactive) return;
    if (carsignals) {
        show(carsignals->child(0), true);
        show(carsignals->child(1), true);
    }
    // Both lamp groups blink together: the parent itself is the lamp.
    show(carsignals, false);
    startSequence(Signalactivated(carsignals, parkingSignalActiveBtn));
}

// One blink: 0.3 s lit, 0.5 s dark, then a new sequence for the next, 0.8 s per round. It goes on
// until ResetSignalLights() stops the sequences. Without a lamp the button still blinks and the
// sound is still asked for.
engine::Sequence GameControl::Signalactivated(engine::GameObject* lamp, engine::GameObject* button) {
    show(lamp, true);
    show(button, true);
    if (sound) sound->signalBlinkSounds();
    co_await engine::waitSeconds(0.3f);
    show(lamp, false);
    show(button, false);
    co_await engine::waitSeconds(0.5f);
    startSequence(Signalactivated(lamp, button));
}

void GameControl::HornBtnClick(engine::GameObject* obj) {
    scale(obj, kPressedScale);
    if (sound) sound->HornSound();
}

void GameControl::HornBtnOff(engine::GameObject* obj) {
    scale(obj, 1.0f);
    if (sound) sound->HornSoundoff();
}

void GameControl::radiobtn() {
    click();
    if (sound) sound->RadioSounds();
}

void GameControl::BusDoor() {
    // FirstRunGuide compares this flag with the value it had when the door hint came up, so it has
    // to change on every press.
    temp = !temp;
    door.raise(temp);
    BusDoorEvent.raise(true);
    // The button goes away with the press, so it cannot raise the signals again until other code
    // shows it.
    show(busdoorbtn, false);
    show(SpeedUppassengers, true);
}
