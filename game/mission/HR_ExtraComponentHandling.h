#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Signal.h"

namespace engine {
class GameObject;
class VehicleController;
}  // namespace engine

/// The bus's cockpit: turns the speed and engine-speed needles and the steering wheel every
/// frame, switches the driver
/// figure against the hands on the wheel when the chase camera's button changes the view, and
/// toggles the wipers from a cockpit button.
class HR_ExtraComponentHandling final : public engine::Component {
public:
    static void describe(engine::Fields<HR_ExtraComponentHandling>& fields);

    /// Needle degrees per engine revolution per minute: 900 rpm turns the needle 18 degrees.
    static constexpr float kRpmPerDegree = 50.0f;
    /// Steering-wheel degrees per degree the front wheels are turned (a bus's steering ratio).
    static constexpr float kSteeringRatio = 12.0f;
    /// Miles per kilometre, for the speed needle when the vehicle reports in miles.
    static constexpr float kMilesPerKm = 0.62f;

    /// The registered instance; when none is, the first one found in the scene is registered.
    [[nodiscard]] static HR_ExtraComponentHandling* Instance();

    /// true: the driver figure shows and the hands hide (third-person view); false the reverse.
    void SetDriver(bool isDriver);
    /// Toggles every wiper's "wiperactive", whatever `isActivate` says.
    void ActivateWiper(bool isActivate);

    /// Speed-needle degrees for a speed in km/h (turned about -z).
    [[nodiscard]] static float speedNeedleAngle(float kmh, bool miles) {
        return miles ? kmh * kMilesPerKm : kmh;
    }
    /// Engine-needle degrees for an engine speed in rpm (turned about -z).
    [[nodiscard]] static float rpmNeedleAngle(float rpm) { return rpm / kRpmPerDegree; }

    static HR_ExtraComponentHandling* instance;

    engine::GameObject* needleSprite = nullptr;     // speed needle; may be absent
    engine::GameObject* rpmNeedleSprite = nullptr;  // engine-speed needle; may be absent
    engine::VehicleController* playerHandler = nullptr;
    bool isWiperActive = false;               // the last value given to ActivateWiper
    std::vector<engine::GameObject*> wipers;  // each has an animator with "wiperactive"
    float KMHNeedleRotation = 0.0f;           // degrees, latest speed-needle angle
    float RPMNeedleRotation = 0.0f;           // degrees, latest engine-needle angle
    engine::GameObject* hands = nullptr;      // on the wheel, shown without the driver
    engine::GameObject* Driver = nullptr;
    /// Turned about its own y (the column) by the front wheels' angle × kSteeringRatio, to the
    /// right (clockwise as the driver sees it) when they turn right; may be absent.
    engine::GameObject* steeringWheel = nullptr;

private:
    void onAwake() override;
    void onStart() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void onUpdate() override;

    engine::Connection cameraButton_;  // the chase camera's driver-view notification
};
