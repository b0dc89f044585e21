/*
 * Moves an object in a straight line to one destination, advancing by the frame's delta time. The
 * setters store the goal and limits and at most cut the current speed; step() then picks a target
 * speed from the distance left, brings currentSpeed_ to it, writes the transform and turns the
 * object. velocity_ is worked out afresh in each step, while currentSpeed_ carries over between
 * frames, so a new destination can be given without losing pace. Arrival leaves hasPath_ set, so
 * hasArrived() can go on reporting it afterwards.
 */
#include "engine/motion/NavAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void NavAgent::describe(Fields<NavAgent>& fields) {
    fields.field("speed", &NavAgent::speed_)
        .field("acceleration", &NavAgent::acceleration_)
        .field("angularSpeed", &NavAgent::angularSpeed_)
        .field("stoppingDistance", &NavAgent::stoppingDistance_)
        .field("autoBraking", &NavAgent::autoBraking_)
        .field("updateRotation", &NavAgent::updateRotation_)
        .field("isStopped", &NavAgent::isStopped_)
        .call("ResetPath", &NavAgent::resetPath)
        .call("SetSpeed", &NavAgent::setSpeed)
        .call("SetIsStopped", &NavAgent::setIsStopped);
}

void NavAgent::setSpeed(float metresPerSecond) {
    speed_ = std::max(0.0f, metresPerSecond);
    // Only a lower limit acts at once; after a raise the current speed stays and step() builds it
    // up.
    currentSpeed_ = std::min(currentSpeed_, speed_);
}

void NavAgent::setStoppingDistance(float metres) { stoppingDistance_ = std::max(0.0f, metres); }

// Leaves isStopped_ alone, so a halted agent takes the new goal but does not move until the stop
// is cleared.
void NavAgent::setDestination(Vec3 world) {
    destination_ = world;
    hasPath_ = true;
}

void NavAgent::resetPath() {
    hasPath_ = false;
    currentSpeed_ = 0.0f;
    velocity_ = {};
}

void NavAgent::setIsStopped(bool stopped) {
    isStopped_ = stopped;
    if (stopped) {
        currentSpeed_ = 0.0f;
        velocity_ = {};
    }
}

float NavAgent::remainingDistance() const {
    return hasPath_ ? distance(transform().position(), destination_) : 0.0f;
}

bool NavAgent::hasArrived() const {
    // A small tolerance absorbs the rounding of the last step onto the stopping point.
    return hasPath_ && remainingDistance() <= stoppingDistance_ + 1e-3f;
}

void NavAgent::warp(Vec3 world) { transform().setPosition(world); }

void NavAgent::onUpdate() { step(Time::deltaTime()); }

// The destination survives, so an agent whose updates resume heads for the same goal, speeding up
// from rest.
void NavAgent::onDisable() {
    currentSpeed_ = 0.0f;
    velocity_ = {};
}

float NavAgent::targetSpeed(float distanceToStop) const {
    float target = std::max(0.0f, speed_);
    // From v² = 2·a·d: with acceleration 8, 0.25 m left allows 2 m/s, while 1 m allows 4 m/s,
    // which the default speed of 3.5 then caps.
    if (autoBraking_ && acceleration_ > 0.0f) {
        // The highest speed from which a constant deceleration still stops at the point.
        target = std::min(target, std::sqrt(2.0f * acceleration_ * std::max(0.0f, distanceToStop)));
    }
    return target;
}

void NavAgent::step(float dt) {
    // Cleared before the early returns, so a step that does not travel reports zero velocity.
    velocity_ = {};
    if (!hasPath_ || isStopped_ || dt <= 0.0f) return;

    Transform& t = transform();
    const Vec3 position = t.position();
    const Vec3 toGoal = destination_ - position;
    const float dist = toGoal.length();
    const float toStop = dist - stoppingDistance_;
    // dist can be zero here, and the direction toGoal / dist would then be undefined, hence the
    // inner check.
    if (toStop <= 1e-3f) {
        // Within rounding of the stopping point: settle on it exactly.
        if (dist > 0.0f) t.setPosition(destination_ - toGoal / dist * stoppingDistance_);
        if (autoBraking_) currentSpeed_ = 0.0f;
        return;
    }

    const float target = targetSpeed(toStop);
    if (acceleration_ <= 0.0f) {
        currentSpeed_ = target;
    } else if (target < currentSpeed_ && autoBraking_ && target < speed_) {
        currentSpeed_ = target;  // braking for the point follows the stopping curve exactly
    } else {
        // With acceleration 8 and dt 0.02 the speed changes by at most 0.16 m/s in a step.
        currentSpeed_ = math::moveTowards(currentSpeed_, target, acceleration_ * dt);
    }

    const Vec3 direction = toGoal / dist;
    const float move = currentSpeed_ * dt;
    // Also prevents overshoot on a long frame: at 3.5 m/s and dt 0.1 the move is 0.35 m, so with
    // 0.2 m left the agent lands on the point and the other 0.15 m is dropped.
    if (move + 1e-3f >= toStop) {
        // Land exactly on the stopping point so that arrival is not missed by rounding.
        t.setPosition(destination_ - direction * stoppingDistance_);
        if (autoBraking_) {
            currentSpeed_ = 0.0f;  // arrived at rest
            turnToward(direction, dt);
            return;
        }
    } else {
        t.setPosition(position + direction * move);
    }
    velocity_ = direction * currentSpeed_;
    if (move > 0.0f) turnToward(direction, dt);
}

void NavAgent::turnToward(Vec3 direction, float dt) {
    if (!updateRotation_) return;
    const Vec3 flat{direction.x, 0.0f, direction.z};
    // A nearly vertical direction has no usable yaw, so the rotation is kept.
    if (flat.lengthSquared() < 1e-8f) return;
    Transform& t = transform();
    const Quat goal = Quat::lookRotation(flat.normalized(), Vec3::up());
    t.setRotation(angularSpeed_ > 0.0f ? Quat::rotateTowards(t.rotation(), goal, angularSpeed_ * dt) : goal);
}

}  // namespace engine
