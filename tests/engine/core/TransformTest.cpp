/*
 * Checks the rotation conventions, the parent and child arithmetic and the change stamps of
 * Transform, then a few movement and random helpers. Expected poses are worked out by hand, and
 * most are compared within a small tolerance because they pass through floating-point rotations.
 * The hierarchy tests change one object and read another below it, so a stale world pose would
 * show. Forward is +Z, right is +X and a positive yaw turns the first toward the second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

using engine::GameObject;
using engine::Quat;
using engine::Vec3;

namespace {
void expectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST(Transform, PositiveYawTurnsForwardTowardRight) {
    expectNear(Quat::euler(0, 90, 0) * Vec3::forward(), Vec3::right());
    expectNear(Quat::euler(90, 0, 0) * Vec3::forward(), Vec3{0, -1, 0});  // pitch down
    for (Vec3 e : {Vec3{10, 20, 30}, Vec3{0, 350, 0}, Vec3{45, 180, 5}}) {
        Vec3 back = Quat::euler(e).eulerAngles();
        // Compares what the two rotations do to a vector, not the angles themselves, since one
        // turn has several sets of angles: 350 and -10 degrees of yaw are the same.
        expectNear(Quat::euler(back) * Vec3{0.3f, 0.5f, 0.8f}, Quat::euler(e) * Vec3{0.3f, 0.5f, 0.8f});
    }
}

TEST(Transform, WorldAndLocalThroughParents) {
    engine::Engine e;
    GameObject* bus = GameObject::create("bus");
    GameObject* door = GameObject::create("door", bus);
    bus->transform().setPosition({10, 0, 5});
    bus->transform().setEulerAngles({0, 90, 0});
    bus->transform().setLocalScale(2.0f);
    door->transform().setLocalPosition({0, 0, 1});
    // Scale comes first, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), the 90
    // degree yaw makes it (2, 0, 0), and adding (10, 0, 5) gives (12, 0, 5).
    expectNear(door->transform().position(), {12, 0, 5});
    expectNear(door->transform().forward(), Vec3::right());
    expectNear(bus->transform().inverseTransformPoint({12, 0, 5}), {0, 0, 1});
    // Without a second argument the world pose is kept, so the bus's scale of 2 moves into the
    // door's own local scale.
    door->setParent(nullptr);
    expectNear(door->transform().position(), {12, 0, 5});
    expectNear(door->transform().localScale(), {2, 2, 2});
    // Back under the bus, keeping its local values: it follows the bus again. Every change,
    // a new parent too, takes a stamp later than any before (physics finds moves by them).
    const std::uint64_t before = std::max(bus->transform().version(), door->transform().version());
    door->setParent(bus, false);
    EXPECT_GT(door->transform().version(), before);
    // While it had no parent, the door's local position was its world position (12, 0, 5). Those
    // values were kept, so the offset of one unit must be set again.
    door->transform().setLocalPosition({0, 0, 1});
    expectNear(door->transform().position(), {12, 0, 5});
    bus->transform().setPosition({0, 0, 0});
    // Moving the parent gives the parent the newest stamp and leaves the child's stamp behind it,
    // even though the child's world position changes as well.
    EXPECT_GT(bus->transform().version(), door->transform().version());
    expectNear(door->transform().position(), {2, 0, 0});
}

TEST(Transform, KeptWorldPoseFollowsEveryChangeUpTheChain) {
    engine::Engine e;
    GameObject* bus = GameObject::create("bus");
    GameObject* seat = GameObject::create("seat", bus);
    GameObject* rider = GameObject::create("rider", seat);
    GameObject* other = GameObject::create("other");
    other->transform().setPosition({0, 5, 0});
    rider->transform().setLocalPosition({0, 0, 1});
    // Each change, read after the pose was read (and kept) once: the next read must show it.
    struct Case {
        const char* what;
        void (*change)(GameObject& bus, GameObject& seat, GameObject& rider, GameObject& other);
    };
    // The changes add up from case to case, so their order matters: "the new parent moves" affects
    // the rider only because the case before it put the seat under that parent.
    const Case cases[] = {
        {"the root moves",
         [](GameObject& b, GameObject&, GameObject&, GameObject&) {
             b.transform().setPosition({3, 0, 0});
         }},
        {"the root turns",
         [](GameObject& b, GameObject&, GameObject&, GameObject&) {
             b.transform().setEulerAngles({0, 90, 0});
         }},
        {"the middle scales",
         [](GameObject&, GameObject& s, GameObject&, GameObject&) { s.transform().setLocalScale(2.0f); }},
        {"the middle gets a new parent",
         [](GameObject&, GameObject& s, GameObject&, GameObject& o) { s.setParent(&o, false); }},
        {"the new parent moves",
         [](GameObject&, GameObject&, GameObject&, GameObject& o) {
             o.transform().setPosition({0, 7, 0});
         }},
        {"the object itself turns",
         [](GameObject&, GameObject&, GameObject& r, GameObject&) {
             r.transform().setLocalEulerAngles({0, 0, 30});
         }},
    };
    for (const Case& c : cases) {
        (void)rider->transform().position();
        (void)rider->transform().rotation();
        // After the first two cases the rider's offset (0, 0, 1) turns to (1, 0, 0), and with the
        // root at (3, 0, 0) it stands at (4, 0, 0). Doubling the seat's scale then takes it to (5,
        // 0, 0).
        c.change(*bus, *seat, *rider, *other);
        // The walk the kept values stand for, done by hand from the local values.
        Vec3 p = rider->transform().localPosition();
        Quat q = rider->transform().localRotation();
        // Climbs from the nearest parent to the root, as each step turns a pose in t's space into
        // one in the space of t's own parent. The position must be scaled before it is rotated.
        for (const engine::Transform* t = rider->transform().parent(); t; t = t->parent()) {
            p = t->localPosition() + t->localRotation() * Vec3{p.x * t->localScale().x,
                                                               p.y * t->localScale().y,
                                                               p.z * t->localScale().z};
            q = t->localRotation() * q;
        }
        SCOPED_TRACE(c.what);
        expectNear(rider->transform().position(), p);
        expectNear(rider->transform().forward(), q * Vec3::forward());
    }
}

TEST(Transform, LookAtRotateAndMoveTowards) {
    engine::Engine e;
    GameObject* cam = GameObject::create("cam");
    cam->transform().lookAt(Vec3{-5, 0, 0});
    expectNear(cam->transform().forward(), {-1, 0, 0});
    cam->transform().rotate(Vec3::up(), 90.0f);
    expectNear(cam->transform().forward(), {0, 0, 1});
    expectNear(engine::moveTowards({0, 0, 0}, {0, 0, 10}, 3.0f), {0, 0, 3});
    // The target is 1 away and the step is 3, so the move ends on the target and does not pass it.
    expectNear(engine::moveTowards({0, 0, 0}, {0, 0, 1}, 3.0f), {0, 0, 1});
    // From 350 to 10 the short way is +20, and half of that gives 360. The result is not wrapped
    // back to 0.
    EXPECT_NEAR(engine::math::lerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f)
        << "the short way, through north";
}

TEST(RandomSource, SeededRangesRepeatAndStayInBounds) {
    engine::Random::seed(7);
    std::vector<int> first;
    for (int i = 0; i < 100; ++i) first.push_back(engine::Random::range(3, 6));
    // The same seed must restart the same series, so the next 100 draws have to match the stored
    // ones in order.
    engine::Random::seed(7);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(engine::Random::range(3, 6), first[static_cast<size_t>(i)]);
    for (int v : first) {
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 6) << "upper bound is exclusive";
    }
    // An empty range gives back its lower bound.
    EXPECT_EQ(engine::Random::range(4, 4), 4);
    float f = engine::Random::range(1.0f, 2.0f);
    EXPECT_GE(f, 1.0f);
    EXPECT_LE(f, 2.0f);
}
