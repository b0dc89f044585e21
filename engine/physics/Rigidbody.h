#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Math.h"

namespace engine {

namespace detail {
struct BodyRec;
class BodySync;
class BodyObserver;
}  // namespace detail

/// Axes a body may not move along or turn about (world axes). Combine with |.
enum class RigidbodyConstraints : std::uint8_t {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePositionZ = 4,
    FreezeRotationX = 8,
    FreezeRotationY = 16,
    FreezeRotationZ = 32,
    FreezePosition = 7,
    FreezeRotation = 56,
    FreezeAll = 63,
};
[[nodiscard]] constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
[[nodiscard]] constexpr bool has(RigidbodyConstraints set, RigidbodyConstraints bit) {
    return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(bit)) ==
           static_cast<std::uint8_t>(bit);
}

/// A physics body. Its solid colliders (on its object and below, up to another body) form one
/// shape; its origin is its centre of mass. A simulated body is moved by the physics step, which
/// writes its pose back to the transform after each step; code that sets the transform teleports
/// it. A kinematic body is moved by code (transform, movePosition) and pushes simulated bodies
/// with the speed of that move, enters triggers and is never pushed back; a move of more than
/// 2 m or about 30 degrees in one step is a teleport and gives it no speed.
class Rigidbody final : public Component {
public:
    static void describe(Fields<Rigidbody>& f);

    /// Kilograms, > 0 (values below 1 g are raised to 1 g).
    [[nodiscard]] float mass() const { return mass_; }
    void setMass(float kg);
    [[nodiscard]] bool isKinematic() const { return isKinematic_; }
    /// Switches between moved-by-code and simulated at any time; switching to kinematic stops it.
    void setIsKinematic(bool on);
    [[nodiscard]] bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    /// Linear and angular damping: the fraction of speed lost per second, 0..1.
    [[nodiscard]] float drag() const { return drag_; }
    void setDrag(float perSecond);
    [[nodiscard]] float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float perSecond);

    [[nodiscard]] RigidbodyConstraints constraints() const;
    /// Freezes the given axes at once (FreezeAll holds the body still; None frees it).
    void setConstraints(RigidbodyConstraints c);

    /// World velocity, m/s (a kinematic body reports how code moved it in the last step).
    [[nodiscard]] Vec3 velocity() const;
    void setVelocity(Vec3 metresPerSecond);
    /// World angular velocity, radians per second about each axis.
    [[nodiscard]] Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 radiansPerSecond);
    /// Adds a force (newtons) for the next step, or an instant impulse (newton-seconds).
    void addForce(Vec3 newtons);
    void addImpulse(Vec3 newtonSeconds);

    /// A resting simulated body sleeps until something touches it or code wakes it.
    [[nodiscard]] bool isSleeping() const;
    void sleep();
    void wakeUp();

    /// Moves the body (and its object) to a world pose at once. For a kinematic body this is the
    /// move it makes during the next step.
    void movePosition(Vec3 position);
    void moveRotation(Quat rotation);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    friend class detail::BodySync;
    friend class detail::BodyObserver;
    void applySettings();

    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool freezePositionX_ = false, freezePositionY_ = false, freezePositionZ_ = false;
    bool freezeRotationX_ = false, freezeRotationY_ = false, freezeRotationZ_ = false;
    detail::BodyRec* rec_ = nullptr;
    std::vector<detail::BodyObserver*> observers_;
};

}  // namespace engine
