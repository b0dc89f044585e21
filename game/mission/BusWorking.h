#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Signal.h"

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine
namespace engine::ui {
class Text;
}
class CameraController;
class GameCompleteScript;
class SoundManager;
class TimeerScript;

/// The bus's mission controller, on every bus: station stops (fade, pose lock, parking bar, door
/// view, passengers boarding or leaving), the hazards (a waiting passenger hit, water), the hit
/// sound, fuel-pump stops and holding traffic cars that enter the bus's zone.
class BusWorking final : public engine::Component {
public:
    static void describe(engine::Fields<BusWorking>& fields);

    /// Speed (m/s) above which meeting a waiting passenger is a hit.
    static constexpr float kHitSpeed = 3.0f;
    /// Speed (m/s) above which a collision plays the hit sound.
    static constexpr float kCrashSpeed = 2.0f;

    /// The door animation; heard from GameControl::BusDoorEvent while enabled.
    void OpenDoor(bool temp);
    // The steps of a station stop, in this order.
    void CheckComplete();
    void CheckParkingCompletion();
    void selectPassengers();
    void miniMapDelay_Off();
    void checkpassengerSitting();
    void BackToControls();
    /// Starts the gauge's refill (after the pump's panel opened).
    void SetFuelBar();
    void LevelFailDelay();
    void GameComplete();
    void StopHereTextDisable();

    /// Passengers seated during the current boarding; raised by the passengers themselves.
    static int passengerSittingCount;

    CameraController* camcontrol = nullptr;
    engine::GameObject* doors = nullptr;       // each child a door; its first child animates
    engine::GameObject* passengers = nullptr;  // the bus's own "passengers" holder
    float traficspeed = 0.0f;
    engine::GameObject* parkingobj = nullptr;  // the station zone of the current stop
    engine::GameObject* stationPassengers = nullptr;
    engine::GameObject* parkingbar = nullptr;  // an image filled 0..1
    bool parkingCompletedCheck = false;
    engine::GameObject* vehicleControls = nullptr;
    int passengersTotalCount = 0;
    int rand = 0;
    int taskTotal = 0;
    GameCompleteScript* gamecond = nullptr;
    engine::GameObject* TurnArround = nullptr;
    engine::GameObject* fuelBars = nullptr;  // carries an animator with "open"
    TimeerScript* time = nullptr;
    engine::GameObject* SpeedUppassengers = nullptr;
    engine::GameObject* MiniMap = nullptr;
    SoundManager* sound = nullptr;
    engine::ui::Text* levelFailReason = nullptr;
    engine::ui::Text* StopHereText = nullptr;
    engine::GameObject* fadingEffect = nullptr;  // carries a clip animation with a default clip
    bool checkPassengers = false;
    bool passengerLoaded = false;

private:
    void onStart() override;
    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void onCollisionEnter(const engine::Collision& collision) override;

    engine::Sequence ParkingBarFillUp();
    // Both wait; what they touch afterwards is held checked, as it may be gone by then.
    engine::Sequence PauseRigisbody(engine::ObjectRef coll);
    engine::Sequence ResetPumpParking(engine::ObjectRef pump);

    void enterStation(engine::GameObject& zone);
    void boardPassenger(engine::GameObject& passenger);
    void hitPassenger(engine::GameObject& passenger);
    void enterPump(engine::GameObject& pump);
    void endBoarding();
    void chooseMovers(engine::GameObject* from, int count);
    [[nodiscard]] static int chooseCount(int present);
    [[nodiscard]] engine::Rigidbody* body() const;
    [[nodiscard]] float speed() const;
    void setBarFill(float amount);
    [[nodiscard]] float barFill() const;

    engine::Connection doorEvent_;
};
