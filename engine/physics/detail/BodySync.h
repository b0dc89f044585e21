#pragma once
// Private to engine/physics: the Bullet objects of the enabled colliders and bodies, built from
// their components and kept in step with their transforms.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/detail/BulletWorld.h"

namespace engine::detail {

/// Owns one record per enabled Collider and Rigidbody (in enable order) and their Bullet
/// objects: a static or trigger collider stands alone, a body's solid colliders make its
/// compound. What was added or changed is built at the next flush; syncIn hands moves made by
/// code to Bullet before a step, syncOut writes simulated poses back after it.
class BodySync {
public:
    /// `step` is the physics step about to run (stamped on what is built or placed by code).
    BodySync(btDiscreteDynamicsWorld& world, const std::int64_t& step) : world_(world), step_(step) {}
    ~BodySync();
    BodySync(const BodySync&) = delete;
    BodySync& operator=(const BodySync&) = delete;

    void add(Collider& c);
    /// Takes the collider out of the world; its record lives on (not alive) until the next
    /// flush, so queued contacts can still name it. Returns it, or null when it had none.
    ColliderRec* remove(Collider& c);
    void changed(Collider& c);
    void add(Rigidbody& b);
    void remove(Rigidbody& b);

    /// Builds what was added or changed since the last flush.
    void flush();
    /// Moves made by code since the last step, into Bullet.
    void syncIn();
    /// Simulated poses, out of Bullet into the transforms.
    void syncOut();
    /// Re-applies a body's settings (kinematic, mass, gravity, damping, constraints).
    void reconfigure(BodyRec& b);

    [[nodiscard]] const std::vector<std::unique_ptr<BodyRec>>& bodies() const { return bodies_; }
    /// The Bullet body of a Rigidbody, built first when it is due (null when it has none).
    static btRigidBody* bodyFor(Rigidbody& rb);

private:
    static Rigidbody* findBody(const Collider& c);
    void buildStandalone(ColliderRec& r);
    void teardownStandalone(ColliderRec& r);
    void buildBody(BodyRec& b);
    static void configure(BodyRec& b);
    void teardownBody(BodyRec& b);
    void syncBodies();
    /// Whether the collider had moved (and was placed in Bullet again).
    bool syncCollider(ColliderRec& c);
    void syncCarried();
    void scanStatics();
    void watchStatics();

    btDiscreteDynamicsWorld& world_;
    const std::int64_t& step_;
    std::vector<std::unique_ptr<ColliderRec>> colliders_;  // enable order
    std::vector<std::unique_ptr<BodyRec>> bodies_;
    std::vector<std::unique_ptr<ColliderRec>> deadColliders_;
    std::vector<std::unique_ptr<BodyRec>> deadBodies_;
    std::uint64_t nextId_ = 1;
    bool structureDirty_ = false;
    // Transform::watchedChanges() at the last syncIn: while it reads the same, no collider on no
    // body (nor anything above one) moved, and the scan of those is skipped.
    std::uint64_t staticMoves_ = ~0ull;
    // Colliders on no body that moved in recent steps (see ColliderRec::carried), enable order.
    std::vector<ColliderRec*> carried_;
};

}  // namespace engine::detail
