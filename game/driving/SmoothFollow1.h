#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

/// The smooth follow camera: keeps `distance` metres behind and `height` metres above its
/// target, easing its heading and height toward the target's every frame.
class SmoothFollow1 final : public engine::Component {
public:
    static void describe(engine::Fields<SmoothFollow1>& fields);

    /// Asks for a switch to the next entry of `cameraSwitchView` on the next frame.
    void CamBtn();
    /// One follow step of `dt` seconds (the late update calls it with the frame's game time).
    void follow(float dt);

    engine::GameObject* target = nullptr;               // what the camera follows
    float distance = 15.0f;                             // metres behind the target, horizontally
    float height = 5.0f;                                // metres above the target
    float heightDamping = 3.0f;                         // per second
    float rotationDamping = 3.0f;                       // per second
    bool cameraSwitch = false;                          // a switch to the next view is pending
    std::vector<engine::GameObject*> cameraSwitchView;  // alternative follow targets
    int Switch = 0;                                     // index of the current entry of cameraSwitchView

private:
    static constexpr float kWallMargin = 0.4f;  // m kept between the camera and static geometry
    static constexpr float kNearest = 1.5f;     // m from the target: never pulled in closer
    /// Where the camera may sit on its way from `from` (the target) to `wanted`: in front of the
    /// first static collider between them.
    [[nodiscard]] static engine::Vec3 clearOfWalls(engine::Vec3 from, engine::Vec3 wanted);
    void onLateUpdate() override;
    void switchView();
};
