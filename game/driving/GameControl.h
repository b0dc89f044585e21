#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Signal.h"

namespace engine {
class GameObject;
}

class SoundManager;
class TimeerScript;
class VehicleStandardInput;

/// The level's HUD controller: every HUD button and dialog of a level is bound to one of its
/// operations. Pause and resume (also the back key), the scene changes, the objective and the
/// choice of controls, the low-fuel dialog with its rewarded refill, rate-us and links, the
/// time scale; the pedals, gears and steering buttons of the bus it is bound to; indicators,
/// horn, radio and the passenger door.
///
/// Binding: the vehicle manager binds the panel when it switches buses. A level's first bus is
/// bound on the first pedal, brake or steering press, or when a control scheme is chosen,
/// whichever comes first: the bus tagged "Player". While no bus is bound those operations do
/// nothing.
class GameControl final : public engine::Component {
public:
    static void describe(engine::Fields<GameControl>& fields);

    /// The panel that registered itself while enabled (null when none is).
    static GameControl* gameController;
    /// true: passengers chosen for the stop walk into the bus; false: they walk out.
    static engine::Signal<bool> door;
    /// true: the bus doors open; false: they close.
    static engine::Signal<bool> BusDoorEvent;

    // ---- the panel as a whole
    void PauseButtonClicked(engine::GameObject* obj);
    void ResumeButtonClicked(engine::GameObject* obj);
    void RestartButtonClicked(engine::GameObject* obj);
    /// Replays the level just completed: "levelno" steps back (1 → 10) and the scene reloads.
    void LevelCompleteRestart(engine::GameObject* obj);
    void MainMenuClicked(engine::GameObject* obj);
    void NextLevelButtonClicked(engine::GameObject* obj);
    void objectiveok();
    void FuelDialogeNo();
    void FuelWatchVideo();
    /// The reward of any rewarded video: refills the fuel. The placement is not looked at.
    void EarnReward_FromVideo(std::string placement);
    /// Sets the global time scale (>= 0). Does nothing while the game is stopped (the pause
    /// dialog, the low-fuel offer, the end of the level, the map): it never runs behind them.
    void FastForward(float speed);
    void RateUs_IlikeIt();
    void RateUs_NotNow();
    void feedBack(engine::GameObject* obj);
    void OpenOtherUrl(std::string link);
    void ButtonReleased(engine::GameObject* obj);
    void CameraSwitchPressed(engine::GameObject* obj);
    void CameraSwitchReleased(engine::GameObject* obj);

    // ---- schemes, pedals and gears
    /// Binds the panel to a bus: its input adapter and its "backlights" and "carsignals" children.
    void setDefaultControls(engine::GameObject* obj);
    void VehicleControlsActive(bool isActive);
    void TiltControl();
    void SteeringControl();
    void ButtonControl();
    void DriveGearPress(engine::GameObject* obj);
    void ReverseGearPress(engine::GameObject* obj);
    void DriveGearActivePress(engine::GameObject* obj);
    void ReverseActivePress(engine::GameObject* obj);
    void RaceButtonPressed();
    void RaceButtonReleased();
    void ReverseButtonPressed();
    void ReverseButtonReleased();
    /// The handbrake; the parking checks hold and release the bus with it too.
    void BreakButtonPressed();
    void BreakButtonReleased();
    void LeftButtonPressed(engine::GameObject* obj);
    void LeftButtonReleased(engine::GameObject* obj);
    void RightButtonPressed(engine::GameObject* obj);
    void RightButtonReleased(engine::GameObject* obj);
    void NosButtonPressed() {}
    void NosButtonReleased() {}
    void ResetInputs() {}

    // ---- indicators, horn, radio, door
    void leftSignal(engine::GameObject* obj);
    void rightSignal(engine::GameObject* obj);
    void ParkingSignal(engine::GameObject* obj);
    void HornBtnClick(engine::GameObject* obj);
    void HornBtnOff(engine::GameObject* obj);
    void radiobtn();
    void BusDoor();
    /// Stops the blinking, flips the indicator switch and puts out every lamp and lit button.
    void ResetSignalLights();

    /// The bus the panel was last bound to (null before any).
    [[nodiscard]] engine::GameObject* boundVehicle() const { return boundVehicle_; }

    SoundManager* sound = nullptr;
    engine::GameObject* pauseDialoge = nullptr;
    engine::GameObject* ObjectiveDialoge = nullptr;
    engine::GameObject* controldialoge = nullptr;
    engine::GameObject* fuelDialoge = nullptr;
    engine::GameObject* fuelDialogeWarningText = nullptr;
    TimeerScript* timersScript = nullptr;
    engine::GameObject* fuelbar = nullptr;  // the gauge panel; animator bools "open", "close"
    bool isGamePause = false;
    engine::GameObject* rateUsDialoge = nullptr;

    VehicleStandardInput* vehiclecontrols = nullptr;
    engine::GameObject* HandBrake = nullptr;  // shown with the automatic gearbox
    engine::GameObject* gearDrive = nullptr;  // selector faces: the shown one is the race pedal's direction
    engine::GameObject* gearReverse = nullptr;
    engine::GameObject* gearDriveActive = nullptr;
    engine::GameObject* gearReverseActive = nullptr;
    engine::GameObject* GearBox = nullptr;     // shown with the manual gearbox
    engine::GameObject* backlights = nullptr;  // the bus's brake lights; may be missing
    engine::GameObject* carsignals = nullptr;  // child 0 right lamps, child 1 left lamps
    engine::GameObject* vehicleUiControls = nullptr;

    engine::GameObject* leftSignalActiveBtn = nullptr;
    engine::GameObject* rightSignalActiveBtn = nullptr;
    engine::GameObject* parkingSignalActiveBtn = nullptr;
    bool isactive = false;  // an indicator or the hazard lights blink
    engine::GameObject* busdoorbtn = nullptr;
    engine::GameObject* SpeedUppassengers = nullptr;
    bool temp = false;  // the door flag, flipped by every door press

private:
    /// With "opt_pedal_toggle" on, one press of GO holds it until GO, REV or BRAKE is pressed.
    bool raceLatched_ = false;
    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onUpdate() override;
    /// Away (focus lost): a running level pauses as the back key would, and the game is muted
    /// and stands still until focus returns.
    void onApplicationFocus(bool focused) override;

    /// One of the panel's dialogs other than the pause dialog is shown.
    [[nodiscard]] bool otherDialogShown() const;
    /// The pause dialog may open now: the game runs and no dialog of the level is up.
    [[nodiscard]] bool canPause() const;
    /// The level has ended: its end dialog is the one left on screen.
    void closeDialogs();

    engine::Sequence Signalactivated(engine::GameObject* lamp, engine::GameObject* button);
    void chooseScheme(bool tilt, bool steer, int mobileMode);
    void sceneChange(engine::GameObject* obj);
    void click() const;
    /// The bound input adapter, binding the bus in play first when none is; null when none.
    VehicleStandardInput* input();
    void showBacklights(bool on) const;

    engine::GameObject* boundVehicle_ = nullptr;
    engine::Connection reward_;
    engine::Connection ended_;
    bool away_ = false;              // focus is lost
    float volumeBeforeAway_ = 1.0f;  // the listener volume when focus went
    float scaleBeforeAway_ = 0.0f;   // > 0: focus loss froze the game without the pause dialog
};
