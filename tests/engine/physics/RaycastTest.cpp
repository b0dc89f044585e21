/*
 * Checks ray and sphere queries against boxes, meshes and compound bodies: what is hit, how far
 * away, and with which point and normal. Several tests query straight after building the scene,
 * while those that move or turn a collider first run a frame so that the physics side takes up the
 * new pose. The expected distances follow from box centres and half sizes; a wall at z = 5.5 that
 * is 1 m deep, for example, has its near face at z = 5.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "tests/support/PhysicsFixture.h"

using engine::GameObject;
using engine::Physics;
using engine::Vec3;
using test::PhysicsScene;

TEST(Raycast, HitsAtExactlyItsLengthAndMissesJustBeyond) {
    PhysicsScene s;
    s.box("wall", {0, 1, 5.5f}, {4, 2, 1});  // near face at z = 5
    const Vec3 origin{0, 1, 0};
    auto hit = Physics::raycast(origin, {0, 0, 1}, 5.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 5.0f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 5.0f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit->gameObject()->name(), "wall");
    // The length is inclusive: 5.0 reaches the face exactly, while 4.99 ends 1 cm short of it.
    EXPECT_FALSE(Physics::raycast(origin, {0, 0, 1}, 4.99f));
    // A ray without length or without direction reports no hit instead of failing.
    EXPECT_FALSE(Physics::raycast(origin, {0, 0, 1}, 0.0f));
    EXPECT_FALSE(Physics::raycast(origin, {0, 0, 0}, 10.0f));
}

// The trigger's near face is at z = 2.9 and the car's at z = 6, so the trigger would win if it
// counted. By default the ray passes through it to the car; with the last argument set, the nearer
// trigger is returned.
TEST(Raycast, TriggersOnlyWhenAsked) {
    PhysicsScene s;
    s.box("stopline", {0, 0, 3}, {4, 1, 0.2f}, true);
    s.box("car", {0, 0, 8}, {2, 1, 4});
    auto solid = Physics::raycast({0, 0, 0}, {0, 0, 1}, 20.0f);
    ASSERT_TRUE(solid);
    EXPECT_EQ(solid->gameObject()->name(), "car");
    auto any = Physics::raycast({0, 0, 0}, {0, 0, 1}, 20.0f, true);
    ASSERT_TRUE(any);
    EXPECT_EQ(any->gameObject()->name(), "stopline");
}

// The child sits at world z = 10 - 4 = 6 and its near face at 5, in front of the bus's own box,
// which starts at 9. A hit keeps both answers apart: the object that owns the collider and the
// object that carries the body.
TEST(Raycast, ReportsTheChildColliderAndTheObjectCarryingTheBody) {
    PhysicsScene s;
    GameObject* bus = s.body("bus", {0, 1, 10}, {2, 2, 2}, true);
    GameObject* rear = GameObject::create("rear", bus);
    rear->transform().setLocalPosition({0, 0, -4});
    rear->addComponent<engine::BoxCollider>().setSize({2, 2, 2});
    auto hit = Physics::raycast({0, 1, 0}, {0, 0, 1}, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject(), rear);
    EXPECT_EQ(hit->bodyObject, bus);
    EXPECT_NEAR(hit->distance, 5.0f, 1e-3f);
}

TEST(Raycast, MeshGroundAndBadMeshes) {
    PhysicsScene s;
    GameObject* road = GameObject::create("road");
    road->addComponent<engine::MeshCollider>().setMesh(
        {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
    auto down = Physics::raycast({1, 5, 1}, {0, -1, 0}, 10.0f);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->gameObject(), road);
    EXPECT_NEAR(down->distance, 5.0f, 1e-3f);

    // The capture covers both setMesh and the following frame, so the message is caught whichever
    // of the two writes it.
    engine::Log::beginCapture();
    GameObject* bad = GameObject::create("bad");
    bad->transform().setPosition({0, 20, 0});
    // Only indices 0 and 1 exist, so 7 would read past the vertices. The mesh has to be refused
    // with a message that names the object and the index.
    bad->addComponent<engine::MeshCollider>().setMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 7});
    s.engine.runFrames(1);
    engine::Log::endCapture();
    EXPECT_TRUE(engine::Log::hasLine(
        "MeshCollider on bad: index 7 is outside its 2 vertices; it collides with nothing"));
}

// On this plane the height is z / 10, so the rays should land at 1.0, 5.55 and 12.3 m. A seam or
// shifted vertex introduced by splitting would show up as a missed ray or a wrong height.
TEST(Raycast, LargeMeshTrianglesAreSplitWithoutChangingTheSurface) {
    PhysicsScene s;
    GameObject* slope = GameObject::create("slope");
    // One 200 m triangle rising 1 m per 10 m along +Z.
    slope->addComponent<engine::MeshCollider>().setMesh({{-100, 0, 0}, {100, 0, 0}, {0, 20, 200}}, {0, 2, 1});
    for (float z : {10.0f, 55.5f, 123.0f}) {
        auto hit = Physics::raycast({0, 50, z}, {0, -1, 0}, 100.0f);
        ASSERT_TRUE(hit) << z;
        EXPECT_NEAR(hit->point.y, z * 0.1f, 1e-3f) << z;
    }
    // At z = 150 the triangle is only 25 m wide to each side, so x = 90 lies outside it although
    // still within its bounding box.
    EXPECT_FALSE(Physics::raycast({90, 50, 150}, {0, -1, 0}, 100.0f));  // outside the triangle
}

// What a camera sweeps for: only static solids stop the sphere, bodies and triggers in the way
// do not, and the distance is how far the sphere's centre got.
TEST(SphereCast, MeetsOnlyStaticSolidsAtTheDistanceItsCentreTravelled) {
    PhysicsScene s;
    s.box("wall", {0, 1, 5.5f}, {4, 2, 1});  // near face at z = 5
    s.box("zone", {0, 1, 2}, {4, 2, 1}, true);
    s.body("car", {0, 1, 3.5f}, {1, 1, 1}, true);
    const Vec3 origin{0, 1, 0};
    // The direction has length 2, yet the expected distance is in metres, so it must not be scaled
    // by that length. The trigger and the car both stand nearer than the wall and would be met
    // first if they counted.
    auto hit = Physics::sphereCastStatic(origin, 0.5f, {0, 0, 2}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject()->name(), "wall");
    // The centre stops one radius before the face, 5 - 0.5 = 4.5, while the contact point lies on
    // the face itself.
    EXPECT_NEAR(hit->distance, 4.5f, 0.02f);
    EXPECT_NEAR(hit->point.z, 5.0f, 0.02f);
    EXPECT_EQ(hit->rigidbody, nullptr);
    // A sphere passing beside the wall's edge, one short of it, and calls that ask for nothing.
    EXPECT_FALSE(Physics::sphereCastStatic({2.6f, 1, 0}, 0.5f, {0, 0, 1}, 10.0f));
    // After 4.4 m the front of the sphere is at z = 4.9, still 0.1 m from the wall.
    EXPECT_FALSE(Physics::sphereCastStatic(origin, 0.5f, {0, 0, 1}, 4.4f));
    EXPECT_FALSE(Physics::sphereCastStatic(origin, 0.5f, {0, 0, 0}, 10.0f));
    // A zero radius reports nothing; it does not turn the sweep into a ray.
    EXPECT_FALSE(Physics::sphereCastStatic(origin, 0.0f, {0, 0, 1}, 10.0f));
}

// A static collider follows code that moves a parent, also one it was moved under later.
TEST(Raycast, StaticColliderFollowsMovesOfItsParentsOldAndNew) {
    PhysicsScene s;
    GameObject* street = GameObject::create("street");
    GameObject* wall = s.box("wall", {0, 1, 5.5f}, {4, 2, 1});
    wall->setParent(street);
    // Lets several frames pass with nothing moving, so the later move has to be noticed on a
    // collider that has already settled.
    s.engine.runFrames(5);
    ASSERT_TRUE(Physics::raycast({0, 1, 0}, {0, 0, 1}, 10.0f));

    street->transform().setPosition({20, 0, 0});
    s.engine.runFrames(1);
    // The old place is checked as well as the new one, since a stale copy left behind would still
    // be hit there.
    EXPECT_FALSE(Physics::raycast({0, 1, 0}, {0, 0, 1}, 10.0f));
    ASSERT_TRUE(Physics::raycast({20, 1, 0}, {0, 0, 1}, 10.0f));

    GameObject* block = GameObject::create("block");
    block->transform().setPosition({-20, 0, 0});
    s.engine.runFrames(3);
    wall->setParent(block, false);  // keeps its local pose: now at x = -20
    s.engine.runFrames(1);
    ASSERT_TRUE(Physics::raycast({-20, 1, 0}, {0, 0, 1}, 10.0f));
    // Moving the new parent shows that the collider now follows block and no longer depends on
    // street.
    block->transform().setPosition({-40, 0, 0});
    s.engine.runFrames(1);
    EXPECT_FALSE(Physics::raycast({-20, 1, 0}, {0, 0, 1}, 10.0f));
    auto hit = Physics::raycast({-40, 1, 0}, {0, 0, 1}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.z, 5.0f, 1e-3f);
}

// A static collider under a parent that code moves every step is followed step by step, and
// the colliders beside it still follow single moves: of their own, of a parent they share with
// it, and of its parent once that has stood still for a while.
TEST(Raycast, StaticCollidersFollowParentsMovedEveryStepAndOnce) {
    PhysicsScene s;
    GameObject* town = GameObject::create("town");
    GameObject* street = GameObject::create("street");
    street->setParent(town);
    GameObject* sign = s.box("sign", {0, 1, 5.5f}, {1, 2, 1});
    sign->setParent(street);
    GameObject* wall = s.box("wall", {0, 1, -5.5f}, {1, 2, 1});
    wall->setParent(town);
    s.engine.runFrames(3);
    // Both helpers cast from z = 0, so they only work while town is at the origin. The loop below
    // casts its own rays because town moves away at step 15.
    auto signAt = [](float x) {
        auto hit = Physics::raycast({x, 1, 0}, {0, 0, 1}, 10.0f);
        return hit && hit->gameObject()->name() == "sign";
    };
    auto wallAt = [](float x) {
        auto hit = Physics::raycast({x, 1, 0}, {0, 0, -1}, 10.0f);
        return hit && hit->gameObject()->name() == "wall";
    };
    float x = 0;
    for (int step = 1; step <= 20; ++step) {
        // The sign is 1 m wide and moves 3 m a step, so a collider lagging by even one step would
        // be missed by the ray.
        x += 3.0f;
        street->transform().setLocalPosition({x, 0, 0});
        // A single move of the wall itself while its neighbour under street keeps moving.
        if (step == 10) wall->transform().setLocalPosition({-30, 1, -5.5f});
        // A single move of the shared parent, which has to carry both the sign and the wall to z =
        // 100 in the same step.
        if (step == 15) town->transform().setPosition({0, 0, 100});
        s.engine.runFrames(1);
        const float z = step >= 15 ? 100.0f : 0.0f;
        auto hit = Physics::raycast({x, 1, z}, {0, 0, 1}, 10.0f);
        ASSERT_TRUE(hit && hit->gameObject()->name() == "sign") << "step " << step;
        if (step >= 10) {
            auto w = Physics::raycast({-30, 1, z}, {0, 0, -1}, 10.0f);
            ASSERT_TRUE(w && w->gameObject()->name() == "wall") << "step " << step;
        }
    }
    town->transform().setPosition({0, 0, 0});
    s.engine.runFrames(120);  // the street stands still
    EXPECT_TRUE(signAt(x));
    EXPECT_TRUE(wallAt(-30));
    // After the long standstill, one move must again be picked up within a single frame: the sign
    // goes from x = 60 to -60, while the wall stays where it is.
    street->transform().setLocalPosition({-60, 0, 0});
    s.engine.runFrames(1);
    EXPECT_FALSE(signAt(x));
    EXPECT_TRUE(signAt(-60));
    EXPECT_TRUE(wallAt(-30));
}

// Rays against boxes turned and placed every way: where they enter, the face's normal, and no
// hit from inside or past the end.
TEST(Raycast, BoxesTurnedAnyWayAreMetAtTheirFaces) {
    struct Case {
        const char* what;
        Vec3 boxAt, boxEuler, boxSize, origin, direction;
        float length;
        // When this is false, distance and normal are only placeholders and are not compared.
        bool hits;
        float distance;
        Vec3 normal;
    };
    const float diag = std::sqrt(2.0f);  // a 2 m cube turned 45° about Y shows its edge at √2 m
    // The faces of the turned cube have normals with components of this size, about 0.707. At x =
    // 0.3 the ray meets its outline at z = 5 - (√2 - 0.3), about 3.886, which is the 5.3 - diag in
    // the table.
    const float h = 0.5f * diag;
    // The slanted rays have directions that are not unit length, but distances are still in
    // metres. From x = -4 along (1, 0, 1) the front face is reached after 4 m on both axes, so
    // 4√2. In the last case the ray passes z = 4 at x = -2, outside the cube, and so enters
    // through the side at x = -1 after 2 m in x and 1 m in z, which is √5. A ray starting inside a
    // box does not report the far face either.
    const Case cases[] = {
        {"face on", {0, 0, 5}, {0, 0, 0}, {2, 2, 2}, {0, 0, 0}, {0, 0, 1}, 10, true, 4, {0, 0, -1}},
        {"turned",
         {0, 0, 5},
         {0, 45, 0},
         {2, 2, 2},
         {0.3f, 0, 0},
         {0, 0, 1},
         10,
         true,
         5.3f - diag,
         {h, 0, -h}},
        {"from above", {3, 0, 0}, {0, 30, 0}, {4, 1, 4}, {3, 5, 0}, {0, -1, 0}, 10, true, 4.5f, {0, 1, 0}},
        {"tilted roof", {0, 0, 0}, {0, 0, 90}, {1, 3, 1}, {0, 5, 0}, {0, -1, 0}, 10, true, 4.5f, {0, 1, 0}},
        {"short of it", {0, 0, 5}, {0, 0, 0}, {2, 2, 2}, {0, 0, 0}, {0, 0, 1}, 3.9f, false, 0, {}},
        {"beside it", {0, 0, 5}, {0, 0, 0}, {2, 2, 2}, {1.2f, 0, 0}, {0, 0, 1}, 10, false, 0, {}},
        {"from inside", {0, 0, 0}, {0, 20, 0}, {2, 2, 2}, {0, 0, 0}, {0, 0, 1}, 10, false, 0, {}},
        {"slanted", {0, 0, 5}, {0, 0, 0}, {2, 2, 2}, {-4, 0, 0}, {1, 0, 1}, 10, true, 4 * diag, {0, 0, -1}},
        {"slanted side",
         {0, 0, 5},
         {0, 0, 0},
         {2, 2, 2},
         {-3, 0, 3.5f},
         {1, 0, 0.5f},
         10,
         true,
         2.2360680f,
         {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsScene s;
        GameObject* box = s.box("box", c.boxAt, c.boxSize);
        // The turn is applied after the box was created, so a frame has to run before the query
        // sees it.
        box->transform().setEulerAngles(c.boxEuler);
        s.engine.runFrames(1);
        auto hit = Physics::raycast(c.origin, c.direction, c.length);
        // A failure here ends the whole test, and the trace above tells which case it was.
        ASSERT_EQ(hit.has_value(), c.hits);
        if (!hit) continue;
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-3f);
        EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-3f);
        EXPECT_NEAR(hit->normal.z, c.normal.z, 1e-3f);
    }
}
