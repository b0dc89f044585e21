/*
 * Pins down when an ObjectRef stops giving its object: at the actual free, not at the request to
 * destroy, and from then on for good, even if a later object or Engine takes the same slot.
 * Objects are made in the running Engine, so one is built before any create call, and a frame is
 * run where destruction is deferred. The last test covers GameObject::child and how often it logs
 * a bad index.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectRef.h"

using engine::Engine;
using engine::GameObject;
using engine::ObjectRef;

TEST(ObjectRef, ReadsTheObjectUntilItIsFreedAndNeverAReuserOfItsSlot) {
    Engine e;
    GameObject* a = GameObject::create("a");
    GameObject* child = GameObject::create("child", a);
    const ObjectRef refA(a);
    const ObjectRef refChild(child);
    EXPECT_EQ(refA.get(), a);
    EXPECT_EQ(refChild.get(), child);

    GameObject::destroy(a);
    EXPECT_EQ(refA.get(), a) << "asked to go, still alive until the end of the frame";
    // The end of this frame carries out the destroy, for the object and its child together.
    e.runFrames(1);
    EXPECT_EQ(refA.get(), nullptr);
    EXPECT_EQ(refChild.get(), nullptr) << "the subtree went with it";

    // New objects take the freed slots; the old references must not read them.
    GameObject* b = GameObject::create("b");
    GameObject* c = GameObject::create("c");
    EXPECT_EQ(refA.get(), nullptr);
    EXPECT_EQ(refChild.get(), nullptr);
    EXPECT_EQ(ObjectRef(b).get(), b);
    EXPECT_EQ(ObjectRef(c).get(), c);
    EXPECT_FALSE(ObjectRef(nullptr));
}

TEST(ObjectRef, AReferenceFromAnEarlierEngineReadsNull) {
    ObjectRef old;
    {
        Engine e;
        old = ObjectRef(GameObject::create("first"));
        EXPECT_TRUE(old);
    }
    EXPECT_EQ(old.get(), nullptr) << "no engine runs";
    // The reference has read null with no engine running. It must not come back to life when a new
    // one starts.
    Engine e;
    GameObject::create("second");  // the same slot in a new world
    EXPECT_EQ(old.get(), nullptr);
}

TEST(ObjectRef, ASceneChangeFreesTheObjectsItsHoldersPointAt) {
    Engine e;
    GameObject* keeper = GameObject::create("keeper");
    keeper->dontDestroyOnLoad();
    const ObjectRef scene(GameObject::create("in-scene"));
    const ObjectRef kept(keeper);
    // Frees the scene's objects at once, with no frame run in between. The keeper is spared
    // because it was marked with dontDestroyOnLoad.
    e.world().destroyScene();
    EXPECT_EQ(scene.get(), nullptr);
    EXPECT_EQ(kept.get(), keeper);
}

TEST(GameObjectChild, AnIndexOutOfRangeIsLoggedOncePerObject) {
    engine::Log::beginCapture();
    Engine e;
    GameObject* bus = GameObject::create("bus");
    GameObject::create("door", bus);
    EXPECT_NE(bus->child(0), nullptr);
    EXPECT_EQ(bus->child(1), nullptr);
    EXPECT_EQ(bus->child(-1), nullptr);
    // Index 1 was the first bad one, so it used up the object's single message. The later -1 still
    // returns null but adds no line, although it is a different index.
    EXPECT_EQ(engine::Log::countLine("\"bus\" has no child 1 (it has 1)"), 1);
    EXPECT_EQ(engine::Log::countLine("\"bus\" has no child -1 (it has 1)"), 0)
        << "once per object, not per call";
    engine::Log::endCapture();
}
