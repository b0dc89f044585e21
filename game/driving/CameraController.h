#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

namespace engine {
class ChaseCamera;
class GameObject;
}  // namespace engine
class SmoothFollow1;

/// Switches the level's views: the vehicle's chase camera (default), the smooth follow camera on
/// one of the bus's anchors, the fixed cameras on the bus (child 0 of "campos" looks at the door,
/// child 1 is a fixed view, children 2 and up are follow anchors).
class CameraController final : public engine::Component {
public:
    static void describe(engine::Fields<CameraController>& fields);

    /// Binds to a bus: its child named "campos" holds the camera anchors.
    void SetDefaultCam(engine::GameObject* obj);
    /// The door view: chase camera hidden, door camera shown.
    void SetDoorCam();
    /// Back to the chase camera in its last mode; the door camera hidden.
    void ResetCamPosition();
    /// The camera button: next anchor (1 the fixed camera, others followed by SmoothFollow1).
    void CamBtnClick();
    void cambtnpressed(engine::GameObject* obj);
    void cambtnUnpressed(engine::GameObject* obj);
    /// The follow camera follows `obj`.
    void CamPosForPassengers(engine::GameObject* obj);
    /// Does nothing; the parking checks call it.
    void RotateCam(engine::GameObject* obj);

    SmoothFollow1* smooth = nullptr;
    int camnum = 0;                              // current anchor under campositions
    engine::GameObject* campositions = nullptr;  // the bus's "campos"
    engine::ChaseCamera* chaseCam = nullptr;

private:
    [[nodiscard]] engine::GameObject* anchor(int index) const;
    void showAnchor(int index, bool on) const;
};
