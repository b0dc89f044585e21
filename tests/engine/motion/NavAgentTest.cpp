/*
 * Sends a NavAgent to destinations on open ground and checks its timing, position, speed and
 * heading. Each test sets the agent up, runs a number of 0.02 s frames and compares the result
 * with simple motion arithmetic. An acceleration of 0 means full speed at once, which makes travel
 * times exact. Reaching the destination, being held at speed 0 and being stopped are separate
 * states, and only the first counts as arrived.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/motion/NavAgent.h"

using engine::Engine;
using engine::GameObject;
using engine::NavAgent;
using engine::Vec3;

namespace {

struct AgentFixture {
    Engine engine;
    GameObject* object = GameObject::create("car");
    NavAgent& agent = object->addComponent<NavAgent>();

    // Frames until the agent arrives (or `limit`), at the 0.02 s test step.
    int framesToArrive(int limit = 5000) {
        for (int f = 1; f <= limit; ++f) {
            engine.runFrames(1);
            if (agent.hasArrived()) return f;
        }
        // The agent did not arrive within the limit. No real frame count can be -1, so a
        // comparison with the expected number fails.
        return -1;
    }
};

}  // namespace

TEST(NavAgent, ArrivesExactlyAtItsDestinationInTheTimeItsSpeedGives) {
    AgentFixture f;
    f.agent.setSpeed(5.0f);
    f.agent.setAcceleration(0.0f);  // instant speed: 10 m at 5 m/s is 2 s
    f.agent.setAutoBraking(false);
    f.agent.setDestination({0, 0, 10});
    // 2 s at 0.02 s a frame.
    EXPECT_EQ(f.framesToArrive(), 100);
    // Compared without a tolerance: the agent covers 0.1 m a frame, and its last step must land on
    // the destination itself.
    EXPECT_EQ(f.object->transform().position(), (Vec3{0, 0, 10}));
    EXPECT_FLOAT_EQ(f.agent.remainingDistance(), 0.0f);
    f.engine.runFrames(10);
    EXPECT_EQ(f.object->transform().position(), (Vec3{0, 0, 10})) << "an arrived agent stays put";
}

TEST(NavAgent, StopsAtItsStoppingDistanceWithoutOvershooting) {
    AgentFixture f;
    f.agent.setSpeed(8.0f);
    f.agent.setAcceleration(4.0f);
    f.agent.setStoppingDistance(2.0f);
    f.agent.setDestination({30, 0, 0});
    float furthest = 0.0f;
    for (int i = 0; i < 1000 && !f.agent.hasArrived(); ++i) {
        f.engine.runFrames(1);
        // Records the largest x on the way, since an agent that ran past its stop and came back
        // would still pass the check on its final position.
        furthest = std::max(furthest, f.object->transform().position().x);
    }
    ASSERT_TRUE(f.agent.hasArrived());
    // The destination is at 30 and the stopping distance is 2, so it rests at 28. The remaining
    // distance is still measured to the destination, hence 2 and not 0 below.
    EXPECT_NEAR(f.object->transform().position().x, 28.0f, 1e-3f);
    EXPECT_LE(furthest, 28.0f + 1e-3f);
    EXPECT_NEAR(f.agent.remainingDistance(), 2.0f, 1e-3f);
    EXPECT_FLOAT_EQ(f.agent.currentSpeed(), 0.0f) << "auto-braking arrives at rest";
}

TEST(NavAgent, SpeedsUpAtItsAccelerationAndHoldsALowerSpeedAtOnce) {
    AgentFixture f;
    f.agent.setSpeed(10.0f);
    f.agent.setAcceleration(4.0f);
    f.agent.setDestination({0, 0, 500});
    f.engine.runFrames(50);  // 1 s
    EXPECT_NEAR(f.agent.currentSpeed(), 4.0f, 1e-3f);
    f.engine.runFrames(100);
    // Three seconds at 4 m/s² would give 12 m/s, so the set speed of 10 is what limits it.
    EXPECT_FLOAT_EQ(f.agent.currentSpeed(), 10.0f);

    f.agent.setSpeed(0.0f);  // a traffic car held for the bus: it stops where it is
    // Read before any frame runs: a lower speed takes effect in the setter, not by braking over
    // time.
    EXPECT_FLOAT_EQ(f.agent.currentSpeed(), 0.0f);
    const Vec3 held = f.object->transform().position();
    f.engine.runFrames(20);
    EXPECT_EQ(f.object->transform().position(), held);
    EXPECT_FALSE(f.agent.hasArrived());

    // Released and held on alternate frames (a car with the bus just ahead): it creeps.
    for (int i = 0; i < 50; ++i) {
        // Each release has to speed up from rest: 4 m/s² for one frame gives 0.08 m/s, or about
        // 0.0016 m, so 25 releases stay near 0.04 m. If the old 10 m/s came back, a single frame
        // would already move it 0.2 m.
        f.agent.setSpeed(i % 2 ? 0.0f : 10.0f);
        f.engine.runFrames(1);
    }
    EXPECT_LT(distance(f.object->transform().position(), held), 0.1f);
}

TEST(NavAgent, FrozenWhileGameTimeIsStoppedAndWhileStopped) {
    AgentFixture f;
    f.agent.setAcceleration(0.0f);
    f.agent.setDestination({0, 0, 100});
    // The destination is set before time stops, so the agent has somewhere to go and only the time
    // scale holds it.
    engine::Time::setTimeScale(0.0f);
    f.engine.runFrames(20);
    EXPECT_EQ(f.object->transform().position(), Vec3{});
    engine::Time::setTimeScale(1.0f);

    f.agent.setIsStopped(true);
    f.engine.runFrames(20);
    EXPECT_EQ(f.object->transform().position(), Vec3{});
    f.agent.setIsStopped(false);
    // One frame is enough to see movement because there is no acceleration phase.
    f.engine.runFrames(1);
    EXPECT_GT(f.object->transform().position().z, 0.0f) << "the destination was kept while stopped";
}

TEST(NavAgent, TurnsTowardItsWayAtItsAngularSpeed) {
    AgentFixture f;
    f.agent.setSpeed(1.0f);
    f.agent.setAcceleration(0.0f);
    f.agent.setAngularSpeed(90.0f);
    f.agent.setDestination({100, 0, 0});  // to the right: a yaw of 90 degrees
    f.engine.runFrames(25);               // 0.5 s: half way round
    EXPECT_NEAR(f.object->transform().eulerAngles().y, 45.0f, 0.1f);
    // 1.5 s in all would allow a turn of 135 degrees at 90 degrees a second, so the heading must
    // stop at 90 and not swing past. The destination is 100 m off at 1 m/s, so the agent is still
    // under way.
    f.engine.runFrames(50);
    EXPECT_NEAR(f.object->transform().eulerAngles().y, 90.0f, 0.1f);
}
