/*
 * Checks how bodies behave when code moves them, switches them between kinematic and simulated,
 * freezes them or changes their colliders and children. The tests alternate a change with some
 * simulated time and then read back pose and velocity. Exact comparisons are used where a body has
 * to be held completely still, tolerances where the solver or float sums are involved.
 */
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "tests/support/PhysicsFixture.h"

using engine::GameObject;
using engine::Rigidbody;
using engine::RigidbodyConstraints;
using engine::Vec3;
using test::PhysicsScene;

TEST(Rigidbody, KinematicMoveReportsItsSpeedButATeleportDoesNot) {
    PhysicsScene s;
    GameObject* car = s.body("car", {0, 1, 0}, {2, 1, 4}, true);
    Rigidbody* rb = car->getComponent<Rigidbody>();
    for (int i = 0; i < 5; ++i) {
        car->transform().translate({0, 0, 0.1f}, engine::Space::World);
        s.engine.runFrames(1);
    }
    // 0.1 m per 0.02 s step gives 5 m/s.
    EXPECT_NEAR(rb->velocity().z, 5.0f, 0.01f);
    car->transform().setPosition({0, 1, 100});
    s.engine.runFrames(1);
    // Taken as motion, the jump of 99.5 m in one step would read as nearly 5000 m/s and be passed
    // on to whatever the car touches.
    EXPECT_NEAR(rb->velocity().length(), 0.0f, 1e-4f);
}

// The pusher's front starts at z = 1 and the crate's back at 2.5, so they meet after 1.5 m. The
// pusher must cover its full 6 m as if nothing were in the way, while the crate has to end up well
// beyond its start at z = 3.
TEST(Rigidbody, KinematicPushesASimulatedBodyAndIsNotPushedBack) {
    PhysicsScene s;
    s.ground();
    GameObject* crate = s.body("crate", {0, 0.5f, 3}, {1, 1, 1}, false, 50.0f);
    GameObject* pusher = s.body("pusher", {0, 0.6f, 0}, {2, 1.2f, 2}, true);
    for (int i = 0; i < 100; ++i) {
        pusher->transform().translate({0, 0, 0.06f}, engine::Space::World);  // 3 m/s for 2 s
        s.engine.runFrames(1);
    }
    EXPECT_NEAR(pusher->transform().position().z, 6.0f, 1e-3f);
    EXPECT_GT(crate->transform().position().z, 6.4f);
}

TEST(Rigidbody, KinematicToggleAndFreezeHoldTheBody) {
    PhysicsScene s;
    GameObject* o = s.body("o", {0, 10, 0}, {1, 1, 1}, false);
    Rigidbody* rb = o->getComponent<Rigidbody>();
    s.engine.runSeconds(0.5f);
    const float fallen = o->transform().position().y;
    // Half a second of free fall is about 1.2 m, so the body is near 8.8 by now.
    EXPECT_LT(fallen, 9.0f);

    rb->setIsKinematic(true);
    s.engine.runSeconds(0.5f);
    // Compared exactly, because a kinematic body that code does not move must not drift at all.
    EXPECT_EQ(o->transform().position().y, fallen);

    rb->setIsKinematic(false);
    s.engine.runSeconds(0.3f);
    // Even from a standstill, 0.3 s of falling covers about 0.44 m, so 0.2 m proves that gravity
    // acts again.
    EXPECT_LT(o->transform().position().y, fallen - 0.2f);

    rb->setConstraints(RigidbodyConstraints::FreezeAll);
    const Vec3 held = o->transform().position();
    s.engine.runSeconds(0.5f);
    EXPECT_EQ(o->transform().position(), held);
    EXPECT_EQ(rb->velocity(), Vec3{});

    rb->setConstraints(RigidbodyConstraints::None);
    s.engine.runSeconds(0.3f);
    EXPECT_LT(o->transform().position().y, held.y - 0.2f);
}

TEST(Rigidbody, ColliderAddedLaterJoinsTheBodyAndKeepsItsSpeed) {
    PhysicsScene s;
    GameObject* o = s.body("o", {0, 0, 0}, {1, 1, 1}, false);
    Rigidbody* rb = o->getComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setVelocity({0, 0, 2});
    s.engine.runFrames(5);
    GameObject* nose = GameObject::create("nose", o);
    nose->transform().setLocalPosition({0, 0, 2});
    nose->addComponent<engine::BoxCollider>();
    // The new collider belongs to the body at once, before a frame has run.
    EXPECT_EQ(nose->getComponent<engine::BoxCollider>()->attachedRigidbody(), rb);
    s.engine.runFrames(5);
    EXPECT_NEAR(rb->velocity().z, 2.0f, 1e-4f);
    auto hit = engine::Physics::raycast({0, 0, 10}, {0, 0, -1}, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject(), nose);
    EXPECT_EQ(hit->bodyObject, o);
    // The nose sits 2 m ahead of the body and reaches another 0.5 m forward, so its front face is
    // 2.5 m ahead of the moving object.
    EXPECT_NEAR(hit->point.z, o->transform().position().z + 2.5f, 1e-3f);
}

// The seated box lies wholly inside the bus's box, an overlap the solver would normally push
// apart. The passenger becomes a child before the bus is simulated, so the bus is never simulated
// around an unrelated overlapping body.
TEST(Rigidbody, PassengerSeatedInsideTheBusDoesNotPushItWhenItDrivesAgain) {
    PhysicsScene s;
    s.ground();
    GameObject* bus = s.body("bus", {0, 1.5f, 0}, {2.5f, 3, 10}, true, 12000.0f);
    GameObject* seated = s.body("seated", {0, 1.5f, 3}, {0.5f, 1.6f, 0.5f}, true);
    s.engine.runFrames(2);
    seated->setParent(bus);
    bus->getComponent<Rigidbody>()->setIsKinematic(false);
    s.engine.runSeconds(1.0f);
    // Settling on the ground moves it by millimetres; a push from inside would throw it metres.
    EXPECT_NEAR(bus->transform().position().z, 0.0f, 0.02f);
    EXPECT_NEAR(bus->transform().position().x, 0.0f, 0.02f);
    // The passenger still has to be at its seat, carried along by its parent.
    EXPECT_NEAR(seated->transform().position().z, 3.0f, 0.02f);
}
