/*
 * Runs coroutine sequences and delayed calls on a small counting component and checks on which
 * frame each counter moves. A test starts work on the component, advances the engine by whole
 * frames of 0.02 s and compares the counters with the time that has passed. It also covers what
 * ends the work or lets it go on: time scale, stopping, disabling, deactivating, destroying and
 * scene loads. Time scale is changed through static Time calls, while the counters belong to the
 * component.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

using engine::Engine;
using engine::GameObject;
using engine::Sequence;
using engine::Time;

namespace {

class Timed : public engine::Component {
public:
    // The strings given here are the names that invoke, isInvoking and cancelInvoke look up. An
    // operation missing from this list cannot be scheduled by name.
    static void describe(engine::Fields<Timed>& f) {
        f.call("Tick", &Timed::Tick).call("Once", &Timed::Once);
    }
    void Tick() { ++ticks; }
    void Once() { ++onces; }

    // Counts once before each wait and once after the last, so a run with repeat 2 ends with
    // stepsDone at 3.
    Sequence steps(float seconds, int repeat) {
        for (int i = 0; i < repeat; ++i) {
            ++stepsDone;
            co_await engine::waitSeconds(seconds);
        }
        ++stepsDone;
    }
    // Has no end of its own. It runs until its owner stops it, is deactivated or is destroyed.
    Sequence realSteps(float seconds) {
        for (;;) {
            co_await engine::waitRealSeconds(seconds);
            ++realDone;
        }
    }
    Sequence frames() {
        for (;;) {
            co_await engine::nextFrame();
            ++frameDone;
        }
    }
    // A repetition that restarts itself as a fresh copy.
    Sequence chain() {
        ++chainRuns;
        co_await engine::waitSeconds(0.1f);
        // The running copy finishes right after it starts the next one, so stopping the chain
        // means catching whichever copy is waiting at the time.
        startSequence(chain());
    }

    int ticks = 0, onces = 0, stepsDone = 0, realDone = 0, frameDone = 0, chainRuns = 0;
};
ENGINE_REGISTER_COMPONENT(Timed);

struct TimedFixture : ::testing::Test {
    Engine engine;
    // Members are initialised in order, so the engine above must stay first: creating the object
    // needs it running.
    Timed& t = GameObject::create("timed")->addComponent<Timed>();
};

}  // namespace

TEST_F(TimedFixture, AStartedSequenceRunsToItsFirstWaitAtOnce) {
    t.startSequence(t.steps(1.0f, 2));
    EXPECT_EQ(t.stepsDone, 1);
    // 49 frames are 0.98 s, one frame short of the wait.
    engine.runFrames(49);
    EXPECT_EQ(t.stepsDone, 1);
    engine.runFrames(1);
    EXPECT_EQ(t.stepsDone, 2) << "a 1 s wait ends on frame 50 of 0.02 s";
    engine.runFrames(50);
    EXPECT_EQ(t.stepsDone, 3);
    EXPECT_EQ(t.runningSequenceCount(), 0);
}

TEST_F(TimedFixture, AZeroWaitResumesOnTheNextFrame) {
    engine.runFrames(1);
    t.startSequence(t.steps(0.0f, 1));
    EXPECT_EQ(t.stepsDone, 1);
    engine.runFrames(1);
    EXPECT_EQ(t.stepsDone, 2);
    t.startSequence(t.frames());
    EXPECT_EQ(t.frameDone, 0);
    engine.runFrames(3);
    EXPECT_EQ(t.frameDone, 3);
}

TEST_F(TimedFixture, TimeScaleZeroFreezesGameTimeButNotRealTime) {
    t.startSequence(t.steps(0.5f, 1));
    t.startSequence(t.realSteps(0.5f));
    t.invoke("Once", 0.5f);
    // The waits and the delayed call are already under way, so this shows that a change of scale
    // acts on pending ones too.
    Time::setTimeScale(0.0f);
    // 100 frames of 0.02 s are 2 s of real time, and 2 / 0.5 gives the four real-time steps
    // expected below.
    engine.runFrames(100);
    EXPECT_EQ(t.stepsDone, 1) << "scaled wait frozen";
    EXPECT_EQ(t.onces, 0) << "delayed call frozen";
    EXPECT_EQ(t.realDone, 4) << "real-time waits go on: 2 s of frames";
    Time::setTimeScale(1.0f);
    engine.runFrames(25);
    EXPECT_EQ(t.stepsDone, 2);
    EXPECT_EQ(t.onces, 1);
}

TEST_F(TimedFixture, TimeScaleZeroRunsNoFixedSteps) {
    struct Fixed : engine::Component {
        int n = 0;
        void onFixedUpdate() override { ++n; }
    };
    auto& f = GameObject::create("f")->addComponent<Fixed>();
    engine.runFrames(10);
    EXPECT_EQ(f.n, 10);
    Time::setTimeScale(0.0f);
    engine.runFrames(10);
    EXPECT_EQ(f.n, 10);
    Time::setTimeScale(2.0f);
    engine.runFrames(10);
    // 10 steps at normal speed, none while frozen, then 20 in ten frames at double speed.
    EXPECT_EQ(f.n, 30) << "twice the game time, twice the steps";
}

TEST_F(TimedFixture, StopAllEndsEveryChainButNotDelayedCalls) {
    t.startSequence(t.chain());
    t.startSequence(t.frames());
    t.invokeRepeating("Tick", 0.1f, 0.1f);
    engine.runFrames(20);
    // One run at the start, then one at each of 0.1, 0.2, 0.3 and 0.4 s.
    EXPECT_EQ(t.chainRuns, 5);
    t.stopAllSequences();
    EXPECT_EQ(t.runningSequenceCount(), 0);
    int frames = t.frameDone;
    engine.runFrames(20);
    EXPECT_EQ(t.chainRuns, 5);
    EXPECT_EQ(t.frameDone, frames);
    // 40 frames are 0.8 s. With the first call at 0.1 s and one every 0.1 s after it, that makes
    // 8, half of them after the stop.
    EXPECT_EQ(t.ticks, 8) << "delayed calls run on";
    EXPECT_TRUE(t.isInvoking("Tick"));
    t.cancelInvoke("Tick");
    EXPECT_FALSE(t.isInvoking("Tick"));
}

TEST_F(TimedFixture, DeactivatingStopsSequencesDisablingDoesNot) {
    t.startSequence(t.frames());
    t.setEnabled(false);
    engine.runFrames(2);
    EXPECT_EQ(t.frameDone, 2);
    t.gameObject().setActive(false);
    engine.runFrames(2);
    EXPECT_EQ(t.frameDone, 2);
    // Zero means the sequence was ended, not paused.
    EXPECT_EQ(t.runningSequenceCount(), 0);
}

TEST_F(TimedFixture, UnknownDelayedCallIsLoggedAndNothingScheduled) {
    t.invoke("NoSuchThing", 1.0f);
    EXPECT_FALSE(t.isInvoking());
    EXPECT_FALSE(t.call("NoSuchThing"));
}

TEST_F(TimedFixture, DestroyingTheOwnerEndsItsSequencesAndCalls) {
    t.startSequence(t.frames());
    t.invoke("Tick", 0.1f);
    GameObject::destroy(&t.gameObject());
    // 0.2 s, well past the moment the delayed call was due, so a call left behind would have had
    // its chance to run on the freed component.
    engine.runFrames(10);
    EXPECT_EQ(engine.world().sequenceCount(), 0u);
}

TEST(SequenceAcrossLoads, ASurvivingObjectKeepsItsSequences) {
    struct OneScene : engine::SceneSource {
        int sceneCount() const override { return 2; }
        std::string sceneName(int) const override { return "s"; }
        std::function<void()> prepare(int) override {
            // Both scenes have the same name and contents, so only the scene index can tell which
            // one is loaded.
            return [] { GameObject::create("scenery"); };
        }
    };
    Engine engine;
    engine.setSceneSource(std::make_shared<OneScene>());
    ASSERT_TRUE(engine.loadSceneNow(0));
    GameObject* keep = GameObject::create("keep");
    auto& t = keep->addComponent<Timed>();
    keep->dontDestroyOnLoad();
    t.startSequence(t.frames());
    engine.runFrames(2);
    engine::SceneManager::loadScene(1);
    engine.runFrames(3);
    // Two frames before the load request and three after it: the sequence does not miss a frame
    // over the scene change.
    EXPECT_EQ(t.frameDone, 5);
    EXPECT_EQ(engine.currentSceneIndex(), 1);
}
