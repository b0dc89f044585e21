/*
 * Places the camera behind and above its target once per late update. A pending view switch is
 * settled first, then heading and height are eased, the resulting spot is pulled in front of
 * walls, and the camera is turned to the target last. The camera's own transform carries the
 * easing from frame to frame: each step starts from the yaw and height the previous one left.
 */
#include "game/driving/SmoothFollow1.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/saved/PrefKeys.h"

void SmoothFollow1::describe(engine::Fields<SmoothFollow1>& fields) {
    fields.field("target", &SmoothFollow1::target)
        .field("distance", &SmoothFollow1::distance)
        .field("height", &SmoothFollow1::height)
        .field("heightDamping", &SmoothFollow1::heightDamping)
        .field("rotationDamping", &SmoothFollow1::rotationDamping)
        .field("cameraSwitch", &SmoothFollow1::cameraSwitch)
        .field("cameraSwitchView", &SmoothFollow1::cameraSwitchView)
        .field("Switch", &SmoothFollow1::Switch)
        .call("CamBtn", &SmoothFollow1::CamBtn);
}

void SmoothFollow1::CamBtn() { cameraSwitch = true; }

void SmoothFollow1::onLateUpdate() { follow(engine::Time::deltaTime()); }

void SmoothFollow1::switchView() {
    // Cleared before the empty check, so one press gives one switch, or one log line, and not one
    // every frame.
    cameraSwitch = false;
    // An empty view list keeps the current target: there is nothing to switch to.
    if (cameraSwitchView.empty()) {
        engine::log("SmoothFollow1: no camera views to switch to; keeping the current target");
        return;
    }
    Switch += 1;
    // Wraps past the end: with three views the index goes 0, 1, 2, 0. The negative test covers an
    // index set from outside through the field.
    if (Switch > static_cast<int>(cameraSwitchView.size()) - 1 || Switch < 0) Switch = 0;
    target = cameraSwitchView[static_cast<size_t>(Switch)];
}

void SmoothFollow1::follow(float dt) {
    if (!target) return;
    if (cameraSwitch) {
        switchView();
        // The chosen list entry may itself be null.
        if (!target) return;
    }
    const engine::Transform& t = target->transform();
    const engine::Vec3 targetPos = t.position();
    const float wantedYaw = t.eulerAngles().y;
    const float wantedHeight = targetPos.y + height;

    engine::Transform& self = transform();
    // With reduced motion the view is locked to its target: no lagging swing, no easing.
    const bool rigid = PrefKeys::opt_reduced_motion.get() == 1;
    // At a damping of 3 and a 0.02 s frame, 6% of the remaining angle is closed.
    const float yaw =
        rigid ? wantedYaw : engine::math::lerpAngle(self.eulerAngles().y, wantedYaw, rotationDamping * dt);
    const float currentHeight =
        rigid ? wantedHeight : engine::math::lerp(self.position().y, wantedHeight, heightDamping * dt);

    const float rad = yaw * engine::kDegToRad;
    // Steps back along the heading: yaw 0 puts the camera at lower z, yaw 90 at lower x.
    const engine::Vec3 wanted{targetPos.x - std::sin(rad) * distance, currentHeight,
                              targetPos.z - std::cos(rad) * distance};
    self.setPosition(clearOfWalls(targetPos, wanted));
    self.lookAt(targetPos, engine::Vec3::up());
}

engine::Vec3 SmoothFollow1::clearOfWalls(engine::Vec3 from, engine::Vec3 wanted) {
    // A building or wall between the target and the camera: the camera comes in front of it.
    const engine::Vec3 back = wanted - from;
    const float full = back.length();
    const auto hit = engine::Physics::sphereCastStatic(from, kWallMargin, back, full);
    if (!hit) return wanted;
    // back is not normalised, so the distance is divided by full: a hit at 6 m on a 15 m line
    // keeps 0.4 of it. The inner min stops kNearest from pushing the camera beyond the wanted spot
    // when that is closer than 1.5 m.
    return from + back * (std::max(hit->distance, std::min(kNearest, full)) / full);
}
