#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;
namespace detail {
struct PhysicsImpl;
}

/// The physics subsystem: one simulation of every enabled Rigidbody and Collider.
/// fixedStep runs one simulation step, writes simulated poses back to their transforms, then
/// delivers the contacts found from real contact points (broad-phase overlaps only choose what
/// to test): trigger enter, stay (every step while touching) and exit, and collision enter
/// between solid colliders, once per pair per step, ordered by the pair's colliders in the order
/// they were enabled. Each side hears it on its collider's object and, when different, on the
/// object of the body carrying that collider. A trigger pair needs a Rigidbody (kinematic or not)
/// on at least one side; a collision needs a simulated body on one side, and never happens
/// between a body and what rides on it (objects placed under it with bodies of their own, judged
/// when the pair first meets or the body is switched between kinematic and simulated). Disabling,
/// deactivating or destroying a collider inside a trigger sends the exit at once (or, inside a delivery,
/// right after the contacts already queued). Deterministic: the same scene and inputs give bit-identical
/// poses. Main thread only.
class PhysicsWorld final : public Subsystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The running engine's physics world; adds one to the engine when it has none.
    [[nodiscard]] static PhysicsWorld& instance();

    void fixedStep(float dt) override;
    /// Raised at the start of every step, after every component's fixed update and after what
    /// was added or changed is built, with the step in seconds: controllers that drive bodies
    /// (the vehicle) act here, on the inputs of this step.
    [[nodiscard]] Signal<float>& beforeStep() { return beforeStep_; }

    [[nodiscard]] Vec3 gravity() const;
    void setGravity(Vec3 g);
    /// See Physics::raycast.
    [[nodiscard]] std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                    bool hitTriggers, std::uint32_t layerMask);
    /// See Physics::sphereCastStatic.
    [[nodiscard]] std::optional<RaycastHit> sphereCastStatic(Vec3 origin, float radius, Vec3 direction,
                                                             float maxDistance);
    /// Physics steps run so far.
    [[nodiscard]] std::int64_t stepCount() const;

    /// Component use: registration as they are enabled and disabled, and shape changes.
    void add(Collider& c);
    void remove(Collider& c);
    void changed(Collider& c);
    void add(Rigidbody& b);
    void remove(Rigidbody& b);

    /// Builds what was added or changed since the last step now (Rigidbody reads need it).
    void flush();

    [[nodiscard]] detail::PhysicsImpl& impl() { return *impl_; }

private:
    std::unique_ptr<detail::PhysicsImpl> impl_;
    Signal<float> beforeStep_;
};

}  // namespace engine
