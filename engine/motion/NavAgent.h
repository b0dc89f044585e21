#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Math.h"

namespace engine {

/// A navigation agent: moves its object toward a destination in a straight line, at up to
/// `speed` m/s, speeding up and slowing down at `acceleration` m/s², and turns its yaw toward the
/// direction of travel at `angularSpeed` deg/s. Kinematic: it sets the transform every frame in
/// game time (nothing moves while timeScale is 0); a physics body on the object follows the
/// transform when it is kinematic. A disabled agent, or one on an inactive object, stands still.
class NavAgent final : public Component {
public:
    static void describe(Fields<NavAgent>& fields);

    /// The highest speed in m/s (>= 0; negative values count as 0). A lower value holds at
    /// once (0 stops the agent where it is, as a traffic car held for the bus); a higher one is
    /// reached at `acceleration`. This is the set value, not the current one (see currentSpeed).
    [[nodiscard]] float speed() const { return speed_; }
    void setSpeed(float metresPerSecond);
    /// m/s²; 0 or less means speed changes at once.
    [[nodiscard]] float acceleration() const { return acceleration_; }
    void setAcceleration(float metresPerSecond2) { acceleration_ = metresPerSecond2; }
    /// deg/s the yaw turns toward the direction of travel; 0 or less means at once.
    [[nodiscard]] float angularSpeed() const { return angularSpeed_; }
    void setAngularSpeed(float degreesPerSecond) { angularSpeed_ = degreesPerSecond; }
    /// Metres short of the destination at which the agent stops and counts as arrived (>= 0).
    [[nodiscard]] float stoppingDistance() const { return stoppingDistance_; }
    void setStoppingDistance(float metres);
    /// Whether the agent slows down to stop at the destination (true), or reaches it at full
    /// speed and keeps that speed for the next destination (path movers between points).
    [[nodiscard]] bool autoBraking() const { return autoBraking_; }
    void setAutoBraking(bool on) { autoBraking_ = on; }

    /// Sends the agent toward a world position (metres). It keeps its current speed.
    void setDestination(Vec3 world);
    /// The last destination set (world metres); meaningful while hasPath().
    [[nodiscard]] Vec3 destination() const { return destination_; }
    /// A destination is set and has not been cleared by resetPath().
    [[nodiscard]] bool hasPath() const { return hasPath_; }
    /// Clears the destination and halts at once.
    void resetPath();

    /// While stopped the agent halts at once and keeps its destination; clearing it moves on.
    [[nodiscard]] bool isStopped() const { return isStopped_; }
    void setIsStopped(bool stopped);

    /// Straight-line metres from the object to the destination; 0 without one.
    [[nodiscard]] float remainingDistance() const;
    /// A destination is set and the object is within the stopping distance of it.
    [[nodiscard]] bool hasArrived() const;
    /// The speed this frame, m/s (0..speed).
    [[nodiscard]] float currentSpeed() const { return currentSpeed_; }
    /// World velocity this frame, m/s.
    [[nodiscard]] Vec3 velocity() const { return velocity_; }

    /// Puts the object at a world position at once (no path change, no movement in between).
    void warp(Vec3 world);

    /// Moves the agent by `dt` seconds of game time. The engine calls it every frame through the
    /// update step; tests and tools may call it directly.
    void step(float dt);

private:
    void onUpdate() override;
    void onDisable() override;

    [[nodiscard]] float targetSpeed(float distanceToStop) const;
    void turnToward(Vec3 direction, float dt);

    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float angularSpeed_ = 120.0f;
    float stoppingDistance_ = 0.0f;
    bool autoBraking_ = true;
    bool updateRotation_ = true;  // designer-set: false leaves the object's rotation alone

    Vec3 destination_{};
    bool hasPath_ = false;
    bool isStopped_ = false;
    float currentSpeed_ = 0.0f;
    Vec3 velocity_{};
};

}  // namespace engine
