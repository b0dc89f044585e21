#pragma once
// Private to engine/physics: the Bullet world behind PhysicsWorld and the parts that keep it.

#include <cstdint>

#include "engine/physics/detail/BodySync.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/PairFilter.h"

namespace engine::detail {

/// Bullet's world and its parts, the records of what is in it (BodySync) and the contacts of
/// each step (ContactTracker). Members are declared in the order they may be built in.
struct PhysicsImpl {
    PhysicsImpl();
    PhysicsImpl(const PhysicsImpl&) = delete;
    PhysicsImpl& operator=(const PhysicsImpl&) = delete;

    /// One step of `dt` seconds: builds what is due, moves made by code in, simulates, poses
    /// out, then the step's contacts.
    void step(float dt);

    std::int64_t steps = 0;  // steps taken; the one running during a step
    btDefaultCollisionConfiguration config;
    ContactDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    PairFilter filter;
    BodySync sync;
    ContactTracker contacts;
};

}  // namespace engine::detail
