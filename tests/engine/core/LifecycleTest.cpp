/*
 * Runs small worlds frame by frame and checks when component hooks fire, when destruction and
 * scene loads take effect, and what object lookups return. Recorder components append entries such
 * as "a.awake" to a Journal, which the tests compare as a whole to prove order; update counters
 * cover what the journal does not repeat. Each test constructs its Engine before creating objects,
 * and declares the Journal ahead of the Engine so that it outlives the components writing to it.
 * Hooks like start and update, and deferred work, need runFrames to happen.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/support/Recorder.h"

using engine::Engine;
using engine::GameObject;
using test::Recorder;

namespace {

using Journal = std::vector<std::string>;

// Scenes built in code: each scene is a list of labels, one object with a Recorder each.
class ListScenes : public engine::SceneSource {
public:
    // The journal is kept by reference and must outlive this source and the recorders it creates;
    // the scene lists are taken over by value.
    ListScenes(Journal& j, std::vector<std::vector<std::string>> scenes)
        : journal_(j), scenes_(std::move(scenes)) {}
    int sceneCount() const override { return static_cast<int>(scenes_.size()); }
    std::string sceneName(int i) const override { return "scene" + std::to_string(i); }
    std::function<void()> prepare(int i) override {
        // Objects appear only when the returned function is called, not during prepare. It
        // captures this, so the source must still exist then, and i must be within 0 to
        // sceneCount() - 1 because the lookup is unchecked.
        return [this, i] {
            for (const std::string& label : scenes_[static_cast<size_t>(i)])
                GameObject::create(label)->addComponent<Recorder>(journal_, label);
        };
    }

private:
    Journal& journal_;
    std::vector<std::vector<std::string>> scenes_;
};

}  // namespace

TEST(Lifecycle, HookOrderOfOneComponent) {
    Journal j;
    {
        // The inner scope ends the engine before the final comparison, so an extra hook fired
        // during its teardown would show up in the journal.
        Engine e;
        GameObject* o = GameObject::create("o");
        o->addComponent<Recorder>(j, "a");
        // Two frames leave a single "a.update" in the journal: it shows where updating began, not
        // how often it ran.
        e.runFrames(2);
        // Off and on again adds a disable and an enable at once, but no second awake or start.
        o->setActive(false);
        o->setActive(true);
        GameObject::destroy(o);
        EXPECT_EQ(j.back(), "a.enable") << "destroy is deferred to the end of the frame";
        e.runFrames(1);
    }
    EXPECT_EQ(j, (Journal{"a.awake", "a.enable", "a.start", "a.update", "a.disable", "a.enable", "a.disable",
                          "a.destroy"}));
}

TEST(Lifecycle, EveryWakeUpOfALoadedSceneRunsBeforeAnyStart) {
    Journal j;
    Engine e;
    // Awake and enable run in pairs, object by object, during the load; the starts and then the
    // updates come with the first frame.
    e.setSceneSource(std::make_shared<ListScenes>(j, std::vector<std::vector<std::string>>{{"a", "b", "c"}}));
    ASSERT_TRUE(e.loadSceneNow(0));
    e.runFrames(1);
    EXPECT_EQ(j, (Journal{"a.awake", "a.enable", "b.awake", "b.enable", "c.awake", "c.enable", "a.start",
                          "b.start", "c.start", "a.update", "b.update", "c.update"}));
}

TEST(Lifecycle, StartBeforeFirstUpdateAlsoWhenSwitchedOnLater) {
    Journal j;
    Engine e;
    GameObject* o = GameObject::create("o");
    // Must come before addComponent, which would otherwise wake the component on the spot.
    o->setActive(false);
    auto& r = o->addComponent<Recorder>(j, "late");
    e.runFrames(3);
    EXPECT_TRUE(j.empty()) << "an inactive object's component is not even woken";
    // Activation itself runs awake and enable; start waits for the next frame and comes just ahead
    // of the first update.
    o->setActive(true);
    EXPECT_EQ(j, (Journal{"late.awake", "late.enable"}));
    e.runFrames(1);
    EXPECT_EQ(j, (Journal{"late.awake", "late.enable", "late.start", "late.update"}));
    EXPECT_EQ(r.updates, 1);
}

TEST(Lifecycle, DisabledComponentsAndInactiveParentsGetNoSteps) {
    Journal j;
    Engine e;
    GameObject* parent = GameObject::create("parent");
    GameObject* child = GameObject::create("child", parent);
    auto& r = child->addComponent<Recorder>(j, "c");
    e.runFrames(1);
    // The child's own flag stays on; only its state within the hierarchy changes, and that is what
    // stops its steps.
    parent->setActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    e.runFrames(5);
    // Still the one update from the first frame; the five frames under an inactive parent added
    // none.
    EXPECT_EQ(r.updates, 1);
    EXPECT_EQ(r.fixedUpdates, 1);
    // The parent goes back on first, so in the next five frames only the component's own switch
    // can be holding the updates back.
    parent->setActive(true);
    r.setEnabled(false);
    e.runFrames(5);
    EXPECT_EQ(r.updates, 1);
    EXPECT_EQ(j.back(), "c.disable");
}

// Switches an object on during its own update, once.
class Switcher final : public engine::Component {
public:
    // Null means there is nothing to switch on.
    GameObject* target = nullptr;

private:
    void onUpdate() override {
        if (target) target->setActive(true);
        // Cleared after one use, so a later setActive(false) on the same object is not undone in
        // the next frame.
        target = nullptr;
    }
};

TEST(Lifecycle, UpdatesFollowSwitchesAndDestructionOfOthers) {
    Journal j;
    Engine e;
    // Created first so that its update runs ahead of the others; the same-frame check on c further
    // down depends on this order.
    auto& switcher = GameObject::create("switcher")->addComponent<Switcher>();
    GameObject* a = GameObject::create("a");
    GameObject* b = GameObject::create("b");
    GameObject* c = GameObject::create("c");
    auto& ra = a->addComponent<Recorder>(j, "a");
    b->addComponent<Recorder>(j, "b");
    auto& rc = c->addComponent<Recorder>(j, "c");
    // Both frames below matter: b leaves at the end of the first, and the second shows that a and
    // c are still stepped without it.
    GameObject::destroy(b);  // goes at the end of the next frame
    e.runFrames(2);
    EXPECT_EQ(ra.updates, 2);
    EXPECT_EQ(rc.updates, 2) << "still updated after one before it went";
    c->setActive(false);
    e.runFrames(1);
    EXPECT_EQ(ra.updates, 3);
    EXPECT_EQ(rc.updates, 2);
    // Switched on by an update earlier in the frame, it is updated in that same frame.
    switcher.target = c;
    // Added between frames, d is started and updated in the coming frame, so its count is 1 right
    // after it.
    auto& rd = GameObject::create("d")->addComponent<Recorder>(j, "d");
    e.runFrames(1);
    EXPECT_EQ(ra.updates, 4);
    EXPECT_EQ(rc.updates, 3);
    EXPECT_EQ(rd.updates, 1);
    a->setActive(false);
    e.runFrames(1);
    // Only a stands still at 4; c goes from 3 to 4 and d from 1 to 2.
    EXPECT_EQ(ra.updates, 4);
    EXPECT_EQ(rc.updates, 4);
    EXPECT_EQ(rd.updates, 2);
}

TEST(Lifecycle, FocusChangesReachActiveComponentsInTheNextFrame) {
    Journal j;
    Engine e;
    GameObject::create("o")->addComponent<Recorder>(j, "a");
    e.runFrames(1);
    // Both changes are queued and later delivered in order, blur then focus, instead of collapsing
    // into the final state.
    e.notifyFocus(false);
    e.notifyFocus(true);
    EXPECT_EQ(j.back(), "a.update");
    e.runFrames(1);
    EXPECT_EQ(j, (Journal{"a.awake", "a.enable", "a.start", "a.update", "a.blur", "a.focus"}));
}

TEST(Lifecycle, DestroyTakesChildrenAndIsDeferred) {
    Journal j;
    Engine e;
    GameObject* root = GameObject::create("root");
    GameObject* kid = GameObject::create("kid", root);
    kid->addComponent<Recorder>(j, "kid");
    e.runFrames(1);
    // The kid is marked twice, by itself and through its root, and must still go cleanly with the
    // rest.
    GameObject::destroy(kid);
    GameObject::destroy(root);
    // The mark is visible at once, while the object and its place under the root last until the
    // frame ends.
    EXPECT_TRUE(kid->destroyed());
    EXPECT_EQ(root->childCount(), 1) << "alive until the end of the frame, though no longer found";
    e.runFrames(1);
    EXPECT_EQ(GameObject::find("root"), nullptr);
    EXPECT_EQ(j.back(), "kid.destroy");
    EXPECT_EQ(e.world().componentCount(), 0u);
}

TEST(SceneLoading, RequestedTwiceInAFrameLoadsOnceAndSurvivorsStay) {
    Journal j;
    Engine e;
    e.setSceneSource(
        std::make_shared<ListScenes>(j, std::vector<std::vector<std::string>>{{"a"}, {"b"}, {"c"}}));
    ASSERT_TRUE(e.loadSceneNow(0));
    GameObject* keeper = GameObject::create("keeper");
    keeper->addComponent<Recorder>(j, "k");
    // Takes the keeper out of what a scene load destroys; without it the final find would not
    // return this object.
    keeper->dontDestroyOnLoad();
    e.runFrames(1);
    // From here the journal holds only what the load causes.
    j.clear();
    engine::SceneManager::loadScene(1);
    // The later request replaces the earlier one, so scene 1 is never built and no "b" entry
    // appears.
    engine::SceneManager::loadScene(2);
    EXPECT_EQ(engine::SceneManager::activeSceneIndex(), 0) << "loading waits for the end of the frame";
    e.runFrames(1);
    // One load from loadSceneNow plus one for the two requests.
    EXPECT_EQ(e.sceneLoadCount(), 2);
    EXPECT_EQ(engine::SceneManager::activeSceneIndex(), 2);
    // The old scene is torn down before the new one wakes. There is no "c.start", because the load
    // comes at the end of the frame, and no "k" entry, because the keeper is not touched.
    EXPECT_EQ(j, (Journal{"a.disable", "a.destroy", "c.awake", "c.enable"}));
    EXPECT_EQ(GameObject::find("keeper"), keeper);
}

// Draws are journalled: the frame that ends in a load skips its draw, the next one draws again.
struct DrawJournal final : engine::Subsystem {
    explicit DrawJournal(Journal& j) : journal(j) {}
    void render() override { journal.push_back("render"); }
    void skipRender() override { journal.push_back("skip"); }
    Journal& journal;
};

TEST(SceneLoading, TheFrameThatLoadsDrawsNothing) {
    // Separate journals keep the recorders' entries out of the draw sequence.
    Journal j, draws;
    Engine e;
    e.setSceneSource(std::make_shared<ListScenes>(j, std::vector<std::vector<std::string>>{{"a"}, {"b"}}));
    e.addSubsystem(std::make_unique<DrawJournal>(draws));
    ASSERT_TRUE(e.loadSceneNow(0));
    e.runFrames(1);
    engine::SceneManager::loadScene(1);
    e.runFrames(1);
    EXPECT_EQ(engine::SceneManager::activeSceneIndex(), 1);
    e.requestSceneLoad(9);  // refused: the scene stays, and only that frame goes undrawn
    e.runFrames(2);
    // Frame by frame: a normal draw, the load of scene 1, the refused request for scene 9, and a
    // normal draw again.
    EXPECT_EQ(draws, (Journal{"render", "skip", "skip", "render"}));
}

TEST(SceneLoading, ABadIndexKeepsTheCurrentScene) {
    Journal j;
    Engine e;
    e.setSceneSource(std::make_shared<ListScenes>(j, std::vector<std::vector<std::string>>{{"a"}}));
    ASSERT_TRUE(e.loadSceneNow(0));
    // A refused load reports false and leaves both the scene index and the existing objects as
    // they were.
    EXPECT_FALSE(e.loadSceneNow(7));
    EXPECT_EQ(e.currentSceneIndex(), 0);
    EXPECT_NE(GameObject::find("a"), nullptr);
}

TEST(Objects, FindByTagNameAndChildPaths) {
    Engine e;
    GameObject* level = GameObject::create("Level");
    GameObject* stations = GameObject::create("Stations", level);
    GameObject* s1 = GameObject::create("S1", stations);
    GameObject* s2 = GameObject::create("S2", stations);
    s1->setTag("parking");
    s2->setTag("parking");
    EXPECT_EQ(GameObject::findWithTag("parking"), s1);
    s1->setActive(false);
    EXPECT_EQ(GameObject::findWithTag("parking"), s2) << "the first *active* object with the tag";
    EXPECT_EQ(GameObject::findAllWithTag("parking").size(), 1u);
    // findChild takes a path relative to the object it is called on, whereas find below starts
    // from a root object.
    EXPECT_EQ(level->findChild("Stations/S2"), s2);
    EXPECT_EQ(GameObject::find("Level/Stations/S2"), s2);
    EXPECT_EQ(stations->child(1), s2);
    // An index past the last child gives null.
    EXPECT_EQ(stations->child(2), nullptr);
    EXPECT_EQ(s2->path(), "Level/Stations/S2");
    EXPECT_EQ(s2->siblingIndex(), 1);
}

// findWithTag remembers its answers; every kind of change to the tree after an answer was
// given must show in the next one.
TEST(Objects, FindByTagSeesEveryChangeSinceTheLastAsk) {
    Engine e;
    GameObject* level = GameObject::create("Level");
    GameObject* shelf = GameObject::create("Shelf", level);
    GameObject* a = GameObject::create("A", level);
    a->setTag("door");
    ASSERT_EQ(GameObject::findWithTag("door"), a);
    // Asking before any such object exists makes the empty answer a remembered one, which the
    // "bell" check near the end must see replaced.
    EXPECT_EQ(GameObject::findWithTag("bell"), nullptr);

    GameObject* b = GameObject::create("B", shelf);  // earlier in scene order than A
    b->setTag("door");
    EXPECT_EQ(GameObject::findWithTag("door"), b) << "a new object, then retagged";
    shelf->setActive(false);
    // B keeps its tag but is inactive through Shelf, so the answer falls back to A.
    EXPECT_EQ(GameObject::findWithTag("door"), a) << "its parent switched off";
    shelf->setActive(true);
    // A parent comes before its children in scene order, so moving B under A reverses which of the
    // two is found first.
    b->setParent(a);
    EXPECT_EQ(GameObject::findWithTag("door"), a) << "moved below A, now after it";
    a->setTag("Untagged");
    EXPECT_EQ(GameObject::findWithTag("door"), b);
    // B is now a child of A and is marked with it, so neither is found even before the frame that
    // removes them.
    GameObject::destroy(a);
    EXPECT_EQ(GameObject::findWithTag("door"), nullptr) << "marked for destruction with its parent";
    e.runFrames(1);
    EXPECT_EQ(GameObject::findWithTag("door"), nullptr);
    GameObject* bell = GameObject::create("Bell");
    bell->setTag("bell");
    EXPECT_EQ(GameObject::findWithTag("bell"), bell) << "a tag that had no object before";
    GameObject* c = GameObject::create("C", bell);
    c->setTag("door");  // the destroyed doors are gone from the lookups, not left dangling
    EXPECT_EQ(GameObject::findAllWithTag("door"), std::vector<GameObject*>{c});
}

TEST(Objects, FindAllByTagInSceneOrderWhateverTheTaggingOrder) {
    Engine e;
    GameObject* street = GameObject::create("Street");
    GameObject* late = GameObject::create("Late");
    // The slots do not follow the names: cars[2] is the root Late and cars[3] is its child Car2.
    GameObject* cars[] = {GameObject::create("Car0", street), GameObject::create("Car1", street), late,
                          GameObject::create("Car2", late)};
    // Tagged from last to first, and Street after them all, so an answer in tagging order would
    // come out exactly reversed from the expected one: each parent, then its children.
    for (int i = 3; i >= 0; --i) cars[i]->setTag("trafic");
    street->setTag("trafic");
    EXPECT_EQ(GameObject::findAllWithTag("trafic"),
              (std::vector<GameObject*>{street, cars[0], cars[1], late, cars[3]}));
    EXPECT_EQ(GameObject::findWithTag("trafic"), street);
    // With Street out, the first match moves on to its first child.
    street->setTag("Untagged");
    EXPECT_EQ(GameObject::findWithTag("trafic"), cars[0]);
}
