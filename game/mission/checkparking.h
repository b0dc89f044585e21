#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Sequence.h"

namespace engine {
class Collider;
class GameObject;
struct Collision;
}  // namespace engine
class CameraController;
class GameCompleteScript;
class GameControl;

/// Bay parking on a vehicle: the bay's four corner sensors ("park1".."park4") must all touch the
/// vehicle while its bar fills over twenty frames; leaving any sensor empties the bar. A full bar
/// with the passenger target met ends the drive (seated passengers shown, controls away, vehicle
/// held and braked, level complete 1.5 s later). Also holds traffic cars that enter the
/// vehicle's zone and fails the level on striking an object tagged "over".
class checkparking final : public engine::Component {
public:
    static void describe(engine::Fields<checkparking>& fields);

    /// Bar fill added per frame: twenty frames from empty to full.
    static constexpr float kFillStep = 0.05f;
    /// Game seconds from the bay done to the level complete.
    static constexpr float kCompleteDelay = 1.5f;

    /// Roadside passengers that reached the vehicle in this level; raised by characterMovement.
    static int passengerloadcount;

    bool park1 = false;  // the sensor with that tag touched the vehicle in the latest steps
    bool park2 = false;
    bool park3 = false;
    bool park4 = false;
    float traficspeed = 0.0f;                  // m/s, the last traffic car held in the zone
    engine::GameObject* parkingbar = nullptr;  // an image filled 0..1
    engine::GameObject* controls = nullptr;    // the on-screen driving controls
    bool parkingcomplete = false;              // all four touched and the bar is filling
    GameCompleteScript* gamecond = nullptr;
    bool done = false;  // the four-sensor condition fired this stay
    CameraController* campos = nullptr;
    bool passengerloaded = false;  // the passenger target is met
    GameControl* controllers = nullptr;

private:
    void onStart() override;
    void onUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void onCollisionEnter(const engine::Collision& collision) override;

    void fillBar();
    void bayDone();
    engine::Sequence completeAfterDelay();
    /// The flag of a sensor tag, or null for any other tag.
    [[nodiscard]] bool* sensorFlag(const engine::GameObject& o);
    [[nodiscard]] float barFill() const;
    void setBarFill(float amount);

    float fill_ = 0.0f;  // the bar's fill when no bar image is set
};
