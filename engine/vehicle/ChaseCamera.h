#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"

namespace engine {

/// The views of the chase camera, in the order its camera button cycles them.
enum class ChaseCameraMode : std::uint8_t { ThirdPerson, FirstPerson, Top };

/// The package's camera for a vehicle: a smoothed third-person chase behind it, a first-person
/// cockpit view, and a top view high above it. Moves its own object in late update (a render
/// camera on the same object draws from there). The camera button (changeCamera) cycles the
/// modes, wrapping back to third-person; `lastCameraMode` is the mode the button chose last, so
/// a view set by code (setCameraMode) can be undone with setCameraMode(lastCameraMode()).
class ChaseCamera final : public Component {
public:
    static void describe(Fields<ChaseCamera>& f);

    /// Raised by the camera button: true on arriving at third-person (the driver figure shows),
    /// false on arriving at first-person; the top view raises nothing. Class-wide.
    [[nodiscard]] static Signal<bool>& driverViewChanged();

    /// The camera button: the next mode (skipping the top view unless useTopMode).
    void changeCamera();
    [[nodiscard]] ChaseCameraMode cameraMode() const { return cameraMode_; }
    [[nodiscard]] ChaseCameraMode lastCameraMode() const { return lastCameraMode_; }
    /// Switches the view now without touching lastCameraMode.
    void setCameraMode(ChaseCameraMode m);

    GameObject* target = nullptr;           ///< the vehicle followed
    float distance = 11.0f;                 ///< m behind the target (third-person)
    float height = 4.5f;                    ///< m above the target (third-person)
    float lookHeight = 1.6f;                ///< m above the target's origin the camera looks at
    float rotationDamping = 3.5f;           ///< per second, heading smoothing
    float heightDamping = 4.0f;             ///< per second
    Vec3 cockpitOffset{-0.7f, 2.4f, 5.0f};  ///< the driver's eye in the target's local metres
    float topHeight = 30.0f;                ///< m above the target (top view)
    bool useTopMode = true;
    /// m, radius of the sphere swept from the look point back to the third-person camera: static
    /// geometry (buildings, walls) it meets pulls the camera in front of it. 0 turns it off.
    float collisionRadius = 0.4f;
    float minDistance = 2.0f;   ///< m from the look point: the camera is pulled in no closer
    float pullOutSpeed = 6.0f;  ///< m/s at which a pulled-in camera goes back out

protected:
    void onEnable() override;
    void onLateUpdate() override;

private:
    void placeChase(float dt);
    /// How far back from `pivot` towards `wanted` the camera may sit this frame, metres.
    [[nodiscard]] float clearReach(Vec3 pivot, Vec3 wanted, float dt);
    ChaseCameraMode cameraMode_ = ChaseCameraMode::ThirdPerson;
    ChaseCameraMode lastCameraMode_ = ChaseCameraMode::ThirdPerson;
    float yaw_ = 0.0f;     // degrees, smoothed heading
    float y_ = 0.0f;       // smoothed height
    bool snap_ = true;     // no smoothing on the next placement
    float reach_ = -1.0f;  // m from the look point the camera was allowed last frame; < 0 none yet
};

}  // namespace engine
