#include <gtest/gtest.h>

#include "engine/physics/ZoneSwitch.h"
#include "tests/support/PhysicsFixture.h"

using engine::GameObject;
using engine::Vec3;
using engine::ZoneSwitch;
using test::PhysicsScene;

namespace {

// A kinematic "vehicle" of two colliders: its body object (tagged) and an untagged child
// collider, moved through a zone by code at 5 m/s.
struct Drive {
    PhysicsScene s;
    GameObject* zone = s.box("zone", {0, 0, 10}, {6, 4, 4}, true);
    GameObject* hint = GameObject::create("hint");
    GameObject* bus = s.body("bus", {0, 0, 0}, {2, 2, 2}, true);
    ZoneSwitch& sw = zone->addComponent<ZoneSwitch>();

    explicit Drive(const char* busTag = "Player") {
        bus->setTag(busTag);
        GameObject* nose = s.box("nose", {0, 0, 1.5f}, {1, 1, 1});
        nose->setParent(bus, true);
        hint->setActive(false);
        sw.target = hint;
    }
    // Moves the bus to z, 0.1 m a frame.
    void to(float z) {
        while (bus->transform().position().z < z) {
            bus->transform().translate({0, 0, 0.1f}, engine::Space::World);
            s.engine.runFrames(1);
        }
    }
};

}  // namespace

TEST(ZoneSwitch, ShowsWhileTheTaggedBodyIsInsideAndRestoresWhenTheLastColliderLeaves) {
    for (bool restore : {true, false}) {
        Drive d;
        d.sw.restoreOnExit = restore;
        d.to(6.6f);  // the nose is in, the body not yet
        EXPECT_TRUE(d.hint->activeSelf());
        EXPECT_EQ(d.sw.inside(), 1);
        d.to(9.0f);  // both in
        EXPECT_EQ(d.sw.inside(), 2);
        d.to(12.0f);  // the nose has left, the body is still in
        EXPECT_TRUE(d.hint->activeSelf());
        d.to(20.0f);
        EXPECT_EQ(d.sw.inside(), 0);
        EXPECT_EQ(d.hint->activeSelf(), !restore);
    }
}

TEST(ZoneSwitch, IgnoresOtherTagsAndPutsTheTargetBackWhenTheZoneGoesWhileOccupied) {
    {
        Drive other("trafic");
        other.to(20.0f);
        EXPECT_FALSE(other.hint->activeSelf());
    }
    Drive d;
    d.sw.restoreOnExit = true;
    d.to(10.0f);
    ASSERT_TRUE(d.hint->activeSelf());
    GameObject::destroy(d.zone);
    d.s.engine.runFrames(2);
    EXPECT_FALSE(d.hint->activeSelf());
}
