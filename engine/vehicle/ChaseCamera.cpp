/*
 * Moves the camera's own object once per late update, after reading the pose of its target. Each
 * mode computes a fresh pose; the third-person one also carries smoothed heading, height and reach
 * from frame to frame. Enabling the component or switching modes sets snap_, which makes the next
 * placement skip that smoothing, so the camera never glides in from a stale pose. The flag is
 * cleared only after a placement, so it survives frames that have no target.
 */
#include "engine/vehicle/ChaseCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/vehicle/VehiclePreferences.h"

namespace engine {

void ChaseCamera::describe(Fields<ChaseCamera>& f) {
    f.field("target", &ChaseCamera::target)
        .enumField("cameraMode", &ChaseCamera::cameraMode_, {"ThirdPerson", "FirstPerson", "Top"})
        .field("distance", &ChaseCamera::distance)
        .field("height", &ChaseCamera::height)
        .field("lookHeight", &ChaseCamera::lookHeight)
        .field("rotationDamping", &ChaseCamera::rotationDamping)
        .field("heightDamping", &ChaseCamera::heightDamping)
        .field("cockpitOffset", &ChaseCamera::cockpitOffset)
        .field("topHeight", &ChaseCamera::topHeight)
        .field("useTopMode", &ChaseCamera::useTopMode)
        .field("collisionRadius", &ChaseCamera::collisionRadius)
        .field("minDistance", &ChaseCamera::minDistance)
        .field("pullOutSpeed", &ChaseCamera::pullOutSpeed)
        .call("changeCamera", &ChaseCamera::changeCamera);
}

Signal<bool>& ChaseCamera::driverViewChanged() {
    static Signal<bool> s;
    return s;
}

void ChaseCamera::onEnable() {
    // The mode may have been set through its described field, so the remembered one starts out
    // equal to it.
    lastCameraMode_ = cameraMode_;
    snap_ = true;
}

void ChaseCamera::changeCamera() {
    int next = static_cast<int>(cameraMode_) + 1;
    // Without the top view, first-person gives next = 2, which meets the count of 2 and wraps to
    // third-person; a camera already in the top view gives 3 and wraps as well.
    const int count = useTopMode ? 3 : 2;
    if (next >= count) next = 0;
    cameraMode_ = static_cast<ChaseCameraMode>(next);
    lastCameraMode_ = cameraMode_;
    snap_ = true;
    if (cameraMode_ == ChaseCameraMode::ThirdPerson)
        driverViewChanged().raise(true);
    else if (cameraMode_ == ChaseCameraMode::FirstPerson)
        driverViewChanged().raise(false);
}

void ChaseCamera::setCameraMode(ChaseCameraMode m) {
    if (m != cameraMode_) snap_ = true;
    cameraMode_ = m;
}

void ChaseCamera::onLateUpdate() {
    if (!target) return;
    const float dt = Time::deltaTime();
    const Transform& t = target->transform();
    switch (cameraMode_) {
        case ChaseCameraMode::ThirdPerson:
            placeChase(dt);
            break;
        case ChaseCameraMode::FirstPerson:
            transform().setPositionAndRotation(t.transformPoint(cockpitOffset), t.rotation());
            break;
        case ChaseCameraMode::Top: {
            const Vec3 f = t.forward();
            // Looking straight down leaves the roll open, so the target's level heading becomes
            // the top of the picture. A target pointing straight up or down has no such heading
            // and world forward stands in.
            const Vec3 flat =
                Vec3{f.x, 0, f.z}.length() > 1e-3f ? Vec3{f.x, 0, f.z}.normalized() : Vec3::forward();
            transform().setPositionAndRotation(t.position() + Vec3::up() * topHeight,
                                               Quat::lookRotation(-Vec3::up(), flat));
            break;
        }
    }
    snap_ = false;
}

// Behind the target along its smoothed heading, looking at it.
void ChaseCamera::placeChase(float dt) {
    const Transform& t = target->transform();
    const Vec3 f = t.forward();
    // Yaw is 0 along +z and 90 along +x, matching the sin and cos that turn it back into an offset
    // below.
    const float wantedYaw = std::atan2(f.x, f.z) * kRadToDeg;
    const float wantedY = t.position().y + height;
    // With reduced motion the camera stays locked behind the vehicle: no lagging swing.
    if (snap_ || VehiclePreferences::current().reducedMotion) {
        yaw_ = wantedYaw;
        y_ = wantedY;
    } else {
        // Each frame closes a share of the remaining gap: at 3.5 per second and 1/60 s that is
        // about 6 % of the angle.
        yaw_ = math::lerpAngle(yaw_, wantedYaw, rotationDamping * dt);
        y_ = math::lerp(y_, wantedY, heightDamping * dt);
    }
    const Vec3 p = t.position();
    const float r = yaw_ * kDegToRad;
    const Vec3 pivot = p + Vec3::up() * lookHeight;
    const Vec3 wanted{p.x - std::sin(r) * distance, y_, p.z - std::cos(r) * distance};
    const Vec3 back = wanted - pivot;
    const float full = back.length();
    const float reach = clearReach(pivot, wanted, dt);
    // A shortened reach slides the camera along the line to the pivot, so the viewing direction
    // stays the same.
    transform().setPosition(reach < full ? pivot + back * (reach / full) : wanted);
    transform().lookAt(pivot);
}

// Pulled in at once when something static stands between the target and the camera (the view
// never passes through a building), eased back out once the way is clear again.
float ChaseCamera::clearReach(Vec3 pivot, Vec3 wanted, float dt) {
    const Vec3 back = wanted - pivot;
    const float full = back.length();
    if (collisionRadius <= 0.0f || full < 1e-3f) {
        // A negative reach marks that there is no earlier value, so the next sweep is taken as it
        // comes instead of being eased.
        reach_ = -1.0f;
        return full;
    }
    float clear = full;
    if (const auto hit = Physics::sphereCastStatic(pivot, collisionRadius, back, full))
        clear = std::max(std::min(hit->distance, full), std::min(minDistance, full));
    // Shrinking is immediate, growing is limited: after a hit at 5 m the camera sits at 5, and
    // once the way is clear it gains 6 * 1/60 = 0.1 m per frame until it reaches the full length.
    if (snap_ || reach_ < 0.0f || clear <= reach_)
        reach_ = clear;
    else
        reach_ = std::min(clear, reach_ + pullOutSpeed * dt);
    return reach_;
}

}  // namespace engine
