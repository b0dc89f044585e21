/*
 * Runs small scenes through the engine and checks which enter, stay, exit and collide messages
 * colliders cause. A ContactLog on an object appends lines such as "zone.enter:car" (listener,
 * event, other object) to the test's Journal, which the test then counts or compares as a whole.
 * The Journal is declared before the PhysicsScene, so the scene, and the logs that write into the
 * Journal, are torn down first. A frame moves the simulation by one 0.02 s step, which is what
 * turns distances into expected counts. One further test plays a whole scene twice and compares
 * the resulting poses bit by bit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>

#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/PhysicsFixture.h"

using engine::GameObject;
using engine::Rigidbody;
using engine::Vec3;
using test::ContactLog;
using test::PhysicsScene;

namespace {
using Journal = std::vector<std::string>;

// Matches whole lines only, so "zone.enter:car" is not found inside a longer line. The cast to int
// keeps comparisons with plain literals free of signed/unsigned mismatches.
int count(const Journal& j, const std::string& line) {
    return static_cast<int>(std::count(j.begin(), j.end(), line));
}
}  // namespace

TEST(Contacts, BodyPassingThroughZoneHearsEnterStayExitInOrder) {
    Journal j;
    PhysicsScene s;
    GameObject* zone = s.box("zone", {0, 0, 10}, {4, 4, 2}, true);
    zone->addComponent<ContactLog>(j, "zone");
    GameObject* car = s.body("car", {0, 0, 0}, {1, 1, 1}, false);
    car->addComponent<ContactLog>(j, "car");
    Rigidbody* rb = car->getComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setVelocity({0, 0, 5});  // 5 m/s: inside the zone for 3 m, i.e. about 30 steps
    s.engine.runSeconds(4.0f);

    // The indexing below needs at least two enters and two exits, so a shorter journal has to end
    // the test here.
    ASSERT_GE(j.size(), 4u);
    EXPECT_EQ(j[0], "zone.enter:car");
    EXPECT_EQ(j[1], "car.enter:zone");
    EXPECT_EQ(count(j, "zone.enter:car"), 1);
    EXPECT_EQ(count(j, "car.enter:zone"), 1);
    EXPECT_EQ(count(j, "zone.exit:car"), 1);
    EXPECT_EQ(count(j, "car.exit:zone"), 1);
    // The zone hears the exit before the car, the same order as for the enter, and nothing may
    // follow: a late stay would take the last place.
    EXPECT_EQ(j[j.size() - 2], "zone.exit:car");
    EXPECT_EQ(j.back(), "car.exit:zone");
    // One stay per step while touching: (zone depth 2 + car 1) / 5 m/s = 0.6 s = 30 steps.
    const int stays = count(j, "zone.stay:car");
    // The band around 30 absorbs where the steps happen to fall at the two edges of the zone.
    EXPECT_GE(stays, 28);
    EXPECT_LE(stays, 31);
    EXPECT_EQ(stays, count(j, "car.stay:zone"));
}

// The zone spans z 4 to 6 and the walker is 0.5 m deep, so they overlap while its centre is
// between 3.75 and 6.25. That is 2.5 m, or about 25 steps of 0.1 m, and the bound of 20 stays
// leaves some slack. After 150 frames the walker is at z = 15, well past the zone.
TEST(Contacts, KinematicBodyMovedByCodeEntersAndLeavesStaticZone) {
    Journal j;
    PhysicsScene s;
    s.box("zone", {0, 0, 5}, {2, 2, 2}, true)->addComponent<ContactLog>(j, "zone");
    GameObject* walker = s.body("walker", {0, 0, 0}, {0.5f, 1.8f, 0.5f}, true);
    for (int i = 0; i < 150; ++i) {
        walker->transform().translate({0, 0, 0.1f}, engine::Space::World);  // 5 m/s, moved per frame
        s.engine.runFrames(1);
    }
    EXPECT_EQ(count(j, "zone.enter:walker"), 1);
    EXPECT_EQ(count(j, "zone.exit:walker"), 1);
    EXPECT_GE(count(j, "zone.stay:walker"), 20);
}

// Both boxes sit at the origin and overlap fully, but neither has a Rigidbody. Such a pair must
// stay silent, even though one of the two is a trigger.
TEST(Contacts, StaticColliderMeetsNoStaticZone) {
    Journal j;
    PhysicsScene s;
    s.box("zone", {0, 0, 0}, {2, 2, 2}, true)->addComponent<ContactLog>(j, "zone");
    s.box("wall", {0, 0, 0}, {1, 1, 1});
    s.engine.runFrames(5);
    EXPECT_TRUE(j.empty());
}

TEST(Contacts, DeactivatingOrDestroyingInsideZoneSendsExit) {
    // Each way of leaving gets its own scene and journal, so lines from the first pass cannot
    // satisfy the second.
    for (bool destroy : {false, true}) {
        Journal j;
        PhysicsScene s;
        s.box("zone", {0, 0, 0}, {4, 4, 4}, true)->addComponent<ContactLog>(j, "zone");
        GameObject* p = s.body("p", {0, 0, 0}, {1, 1, 1}, true);
        s.engine.runFrames(3);
        ASSERT_EQ(count(j, "zone.enter:p"), 1);
        if (destroy)
            GameObject::destroy(p);
        else
            p->setActive(false);
        s.engine.runFrames(3);
        EXPECT_EQ(count(j, "zone.exit:p"), 1) << (destroy ? "destroy" : "deactivate");
        // The exit must also be the last line, which rules out a stay sent after the object has
        // gone.
        EXPECT_EQ(j.back(), "zone.exit:p");
    }
}

// Deactivates whatever enters its zone, from inside the contact delivery.
class Swallow final : public engine::Component {
protected:
    void onTriggerEnter(engine::Collider& other) override { other.gameObject().setActive(false); }
};

// The whole journal is compared, so order matters: both enters are delivered before either exit,
// although the first enter already deactivates its object. Swallow is added before ContactLog,
// which shows that the zone's later component still hears an enter whose other object was just
// switched off.
TEST(Contacts, DeactivatedFromAnEnterHandlerHearsExitAndNoStay) {
    Journal j;
    PhysicsScene s;
    GameObject* zone = s.box("zone", {0, 0, 0}, {4, 4, 4}, true);
    zone->addComponent<Swallow>();
    zone->addComponent<ContactLog>(j, "zone");
    GameObject* a = s.body("a", {0, 0, 0}, {1, 1, 1}, true);
    GameObject* b = s.body("b", {1, 0, 0}, {1, 1, 1}, true);
    s.engine.runFrames(3);
    EXPECT_EQ(j, (Journal{"zone.enter:a", "zone.enter:b", "zone.exit:a", "zone.exit:b"}));
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
}

TEST(Contacts, ObjectsDestroyedTogetherHearNoExit) {
    Journal j;
    PhysicsScene s;
    GameObject* zone = s.box("zone", {0, 0, 0}, {4, 4, 4}, true);
    zone->addComponent<ContactLog>(j, "zone");
    GameObject* p = s.body("p", {0, 0, 0}, {1, 1, 1}, true);
    p->addComponent<ContactLog>(j, "p");
    s.engine.runFrames(2);
    // Drops the enter and stay lines of the first frames, so that only what the destruction causes
    // can remain.
    j.clear();
    GameObject::destroy(zone);
    // Both calls come before the next frame. With one side surviving, as in the
    // deactivate-or-destroy test above, that side does hear an exit.
    GameObject::destroy(p);
    s.engine.runFrames(1);
    EXPECT_TRUE(j.empty());
}

TEST(Contacts, ChildColliderOfBodyReportsToItsObjectAndTheBodyObject) {
    Journal j;
    PhysicsScene s;
    s.box("station", {0, 0, 0}, {6, 4, 6}, true);
    GameObject* bus = s.body("bus", {0, 0, 20}, {2, 2, 6}, true);
    bus->addComponent<ContactLog>(j, "bus");
    GameObject* sensor = GameObject::create("sensor", bus);
    // The bus is at z = 20, so this puts the sensor at the world origin, inside the station, while
    // the bus's own box covers z 17 to 23 and never reaches it. The line "bus.enter:station" can
    // therefore only come from the child's collider.
    sensor->transform().setLocalPosition({0, 0, -20});
    sensor->addComponent<engine::BoxCollider>().setTrigger(true);
    sensor->addComponent<ContactLog>(j, "sensor");
    s.engine.runFrames(2);
    EXPECT_EQ(count(j, "bus.enter:station"), 1);
    EXPECT_EQ(count(j, "sensor.enter:station"), 1);
}

// The fall takes about 0.7 s, so the crate then rests on the ground for over two seconds. That
// lasting contact must not be reported as a second collision, and a centre height of 0.5 means the
// 1 m crate ends up standing on the surface.
TEST(Contacts, CollisionEnterOncePerTouchWithRelativeSpeed) {
    Journal j;
    PhysicsScene s;
    s.ground();
    GameObject* crate = s.body("crate", {0, 3, 0}, {1, 1, 1}, false, 10.0f);
    auto& log = crate->addComponent<ContactLog>(j, "crate");
    s.engine.runSeconds(3.0f);
    EXPECT_EQ(count(j, "crate.collide:ground"), 1);
    // Falling 2.5 m: about sqrt(2 g h) = 7 m/s at impact.
    EXPECT_NEAR(log.lastRelativeSpeed, 7.0f, 0.6f);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
}

TEST(Contacts, LayersThatDoNotMeetStayApart) {
    Journal j;
    PhysicsScene s;
    GameObject* zone = s.box("zone", {0, 0, 0}, {4, 4, 4}, true);
    zone->addComponent<ContactLog>(j, "zone");
    // Clears bit 3 and leaves the other layers set. The ghost keeps its own mask, so one side
    // refusing the other is enough to keep the pair apart.
    zone->getComponent<engine::BoxCollider>()->setMask(~(1u << 3));
    GameObject* ghost = s.body("ghost", {0, 0, 0}, {1, 1, 1}, true);
    ghost->getComponent<engine::BoxCollider>()->setLayer(3);
    s.engine.runFrames(3);
    EXPECT_TRUE(j.empty());
}

// The crates start 1.1 m apart in height with small sideways offsets, so the pile topples, and
// crate 0 and the ball add sideways motion. Many contacts then depend on the order in which they
// are solved, which is where two runs would drift apart. The second run shares the process with
// the first, so state left behind by the first scene would show up as well.
TEST(Physics, SameInputsGiveBitIdenticalPosesAfterThousandSteps) {
    auto run = [] {
        PhysicsScene s;
        s.ground();
        std::vector<GameObject*> crates;
        for (int i = 0; i < 12; ++i) {
            GameObject* o = s.body("c" + std::to_string(i),
                                   {0.3f * static_cast<float>(i % 3), 1.0f + 1.1f * static_cast<float>(i),
                                    0.2f * static_cast<float>(i % 2)},
                                   {1, 1, 1}, false, 5.0f);
            crates.push_back(o);
        }
        crates[0]->getComponent<Rigidbody>()->setVelocity({3, 0, 1});
        GameObject* ball = GameObject::create("ball");
        ball->transform().setPosition({-5, 1, 0});
        ball->addComponent<engine::SphereCollider>();
        ball->addComponent<Rigidbody>().setVelocity({6, 0, 0.5f});
        s.engine.runFrames(1000);
        std::vector<float> out;
        for (GameObject* o : crates) {
            Vec3 p = o->transform().position();
            engine::Quat q = o->transform().rotation();
            // Seven floats per crate, followed by three for the ball, make 87. A failing index
            // below 84 belongs to crate i / 7.
            out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        Vec3 b = ball->transform().position();
        out.insert(out.end(), {b.x, b.y, b.z});
        return out;
    };
    const std::vector<float> a = run();
    const std::vector<float> b = run();
    ASSERT_EQ(a.size(), b.size());
    // Comparing bits is stricter than comparing floats: 0.0 and -0.0 count as different, and a NaN
    // matches only the same NaN.
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(a[i]), std::bit_cast<std::uint32_t>(b[i])) << i;
}

TEST(Contacts, SleepingBodyInAZoneKeepsStaying) {
    Journal j;
    PhysicsScene s;
    s.ground();
    s.box("bay", {0, 1, 0}, {4, 2, 4}, true)->addComponent<ContactLog>(j, "bay");
    GameObject* crate = s.body("crate", {0, 0.5f, 0}, {1, 1, 1}, false);
    s.engine.runSeconds(5.0f);
    // The crate has to be asleep by now, otherwise the counts below would say nothing about
    // sleeping bodies.
    ASSERT_TRUE(crate->getComponent<Rigidbody>()->isSleeping());
    j.clear();
    s.engine.runFrames(10);
    EXPECT_EQ(count(j, "bay.stay:crate"), 10);
    EXPECT_EQ(count(j, "bay.exit:crate"), 0);
}

// A parked car's zone resting on the ground is not tested again while nothing moves, yet it
// keeps staying, meets what code puts into it, and leaves when the car is driven off.
TEST(Contacts, RestingZoneOfAParkedBodyKeepsStayingAndMeetsWhatCodeMoves) {
    // The ground's top is at y = 0 and the zone covers y -0.25 to 0.75, while the car's own box
    // starts at y = 0.5. Only the zone touches the ground.
    Journal j;
    PhysicsScene s;
    s.box("ground", {0, -0.5f, 0}, {40, 1, 40})->addComponent<ContactLog>(j, "ground");
    GameObject* car = s.body("car", {0, 1, 0}, {2, 1, 4}, true);
    GameObject* zone = s.box("zone", {0, 0.25f, 0}, {3, 1, 5}, true);  // reaches into the ground
    zone->setParent(car);
    zone->addComponent<ContactLog>(j, "zone");
    // 5 cm beside the zone: their bounding boxes (with Bullet's margins) overlap already.
    GameObject* crate = s.box("crate", {2.05f, 0.5f, 0}, {1, 1, 1});
    s.engine.runFrames(30);
    ASSERT_EQ(count(j, "zone.enter:ground"), 1);
    j.clear();

    s.engine.runFrames(20);
    EXPECT_EQ(count(j, "zone.stay:ground"), 20);
    EXPECT_EQ(count(j, "ground.stay:zone"), 20);
    EXPECT_EQ(count(j, "zone.enter:crate"), 0);

    // The crate's near side moves from x = 1.55 to 1.4, which is 0.1 m inside the zone's edge at
    // 1.5 but still clear of the car's side at 1.0.
    crate->transform().setPosition({1.9f, 0.5f, 0});  // a static collider put into the resting zone
    s.engine.runFrames(2);
    EXPECT_EQ(count(j, "zone.enter:crate"), 1);

    // The zone rises with its parent to y 4.75 and above, clear of the crate's top at 1.0.
    car->transform().setPosition({0, 6, 0});  // lifted off: the zone leaves the ground and the crate
    s.engine.runFrames(2);
    EXPECT_EQ(count(j, "zone.exit:ground"), 1);
    EXPECT_EQ(count(j, "zone.exit:crate"), 1);
}
