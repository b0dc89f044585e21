#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/motion/NavAgent.h"
#include "engine/motion/PathMover.h"
#include "engine/motion/WaypointPath.h"
#include "tests/support/FieldSetter.h"

using engine::Engine;
using engine::GameObject;
using engine::NavAgent;
using engine::PathMover;
using engine::Vec3;
using engine::WaypointPath;

/// Stands in for a passenger: path events call its operations by name, and it notes each call
/// as "Operation@point" (Visit: just the point) with the mover's current point at that moment.
class PathEventProbe final : public engine::Component {
public:
    static void describe(engine::Fields<PathEventProbe>& f) {
        f.call("Seat", &PathEventProbe::Seat)
            .call("Mark", &PathEventProbe::Mark)
            .call("Visit", &PathEventProbe::Visit);
    }
    std::vector<std::string> calls;
    int seatedAt = -1;

    // What a passenger does at its seat: it stops and disables its mover.
    void Seat() {
        note("Seat");
        PathMover* m = getComponent<PathMover>();
        seatedAt = m->currentPoint();
        m->stop();
        m->setEnabled(false);
    }
    void Mark() { note("Mark"); }
    void Visit() { calls.push_back(std::to_string(getComponent<PathMover>()->currentPoint())); }

private:
    void note(const std::string& what) {
        calls.push_back(what + "@" + std::to_string(getComponent<PathMover>()->currentPoint()));
    }
};
ENGINE_REGISTER_COMPONENT(PathEventProbe);

namespace {

struct PathFixture {
    Engine engine;
    GameObject* pathObject = nullptr;
    WaypointPath* path = nullptr;
    GameObject* walker = nullptr;
    NavAgent* agent = nullptr;
    PathMover* mover = nullptr;
    PathEventProbe* probe = nullptr;

    // A path of `count` child points 1 m apart along +Z, and a walker on it with agent, mover and
    // probe, made the way a scene load makes them: fields first, then the wake-up steps.
    PathFixture(int count, std::vector<std::string> events, bool moveOnStart = false) {
        engine::World::Batch batch;
        pathObject = GameObject::create("path");
        for (int i = 0; i < count; ++i)
            GameObject::create("p" + std::to_string(i), pathObject)
                ->transform()
                .setPosition({0, 0, float(i)});
        path = &pathObject->addComponent<WaypointPath>();
        test::setField(*path, "events", test::strings(events));
        walker = GameObject::create("walker");
        agent = &walker->addComponent<NavAgent>();
        agent->setSpeed(2.0f);
        agent->setAcceleration(0.0f);
        mover = &walker->addComponent<PathMover>();
        test::setField(*mover, "path", engine::Value(static_cast<engine::Component*>(path)));
        test::setField(*mover, "moveOnStart", engine::Value(moveOnStart));
        probe = &walker->addComponent<PathEventProbe>();
    }
};

}  // namespace

TEST(PathMover, SeatEventStopsItThenItWalksOutInReverseFromTheIndexBefore) {
    PathFixture f(8, {"7:PathEventProbe.Seat", "3:Mark", "0:PathEventProbe.Mark"});
    f.mover->startMove();
    f.engine.runSeconds(5.0f);  // 7 m at 2 m/s
    EXPECT_EQ(f.probe->calls, (std::vector<std::string>{"Mark@0", "Mark@3", "Seat@7"}));
    EXPECT_EQ(f.probe->seatedAt, 7);
    EXPECT_FALSE(f.mover->isMoving());
    EXPECT_EQ(f.walker->transform().position(), (Vec3{0, 0, 7}));
    f.engine.runSeconds(1.0f);
    EXPECT_EQ(f.walker->transform().position(), (Vec3{0, 0, 7})) << "a seated walker stays on its seat";

    f.probe->calls.clear();
    f.mover->setEnabled(true);
    f.mover->setStartPoint(f.probe->seatedAt - 1);
    f.mover->setReverse(true);
    f.mover->startMove();
    EXPECT_EQ(f.mover->currentPoint(), 6);
    f.engine.runSeconds(5.0f);
    EXPECT_EQ(f.probe->calls, (std::vector<std::string>{"Mark@3", "Mark@0"}))
        << "the seat's event is behind it";
    EXPECT_EQ(f.walker->transform().position(), (Vec3{0, 0, 0}));
    EXPECT_FALSE(f.mover->isMoving()) << "a once path ends at its last point in the running direction";
    EXPECT_EQ(f.mover->currentPoint(), 0);
}

TEST(PathMover, EndsOfThePathFollowItsLoopType) {
    struct Case {
        PathMover::LoopType loop;
        bool reverse;
        std::vector<std::string> visits;
    };
    using L = PathMover::LoopType;
    const Case cases[] = {
        {L::Once, false, {"0", "1", "2"}},
        {L::Once, true, {"2", "1", "0"}},
        {L::Loop, false, {"0", "1", "2", "0", "1", "2"}},
        {L::Loop, true, {"2", "1", "0", "2", "1", "0"}},
        {L::PingPong, false, {"0", "1", "2", "1", "0", "1", "2"}},
    };
    for (const Case& c : cases) {
        PathFixture f(3, {"0:Visit", "1:Visit", "2:Visit"});
        f.mover->setLoopType(c.loop);
        f.mover->setReverse(c.reverse);
        f.mover->setStartPoint(c.reverse ? 2 : 0);
        f.walker->transform().setPosition({0, 0, c.reverse ? 2.0f : 0.0f});
        f.mover->startMove();
        // Legs of 1 m take 0.5 s; Loop's 2 m way round to the other end takes 1 s.
        f.engine.runSeconds(c.loop == L::Loop ? 3.6f : 3.1f);
        EXPECT_EQ(f.probe->calls, c.visits)
            << "case " << static_cast<int>(c.loop) << (c.reverse ? " reverse" : "");
    }
}

TEST(PathMover, StartsFromTheSceneWithoutAStartCallAndTakesNewSpeeds) {
    PathFixture f(2, {}, /*moveOnStart=*/true);
    f.engine.runSeconds(0.25f);
    EXPECT_GT(f.walker->transform().position().z, 0.0f);
    f.mover->changeSpeed(0.0f);
    EXPECT_FLOAT_EQ(f.agent->speed(), 0.0f);
    const Vec3 held = f.walker->transform().position();
    f.engine.runSeconds(1.0f);
    EXPECT_EQ(f.walker->transform().position(), held);
    f.mover->changeSpeed(2.0f);
    f.engine.runSeconds(1.0f);
    EXPECT_EQ(f.walker->transform().position(), (Vec3{0, 0, 1}));
}

TEST(PathMover, BadStartsAndBindingsAreLoggedAndSurvived) {
    engine::Log::beginCapture();
    PathFixture f(3, {"x:Visit", "1", "2:NoSuchOperation", "0:Visit"});
    EXPECT_EQ(f.path->events().size(), 2u);
    EXPECT_TRUE(
        engine::Log::hasLine("WaypointPath path: event 0 \"x:Visit\" is not INDEX:Operation or "
                             "INDEX:Type.Operation; ignored"));

    // A way out from point -1 (a walker that never sat) starts at the nearest end instead.
    f.mover->setStartPoint(-1);
    f.mover->setReverse(true);
    f.walker->transform().setPosition({0, 0, 2});
    f.mover->startMove();
    EXPECT_EQ(f.mover->currentPoint(), 0);
    f.engine.runSeconds(2.0f);
    EXPECT_EQ(f.probe->calls, (std::vector<std::string>{"0"}));
    EXPECT_EQ(f.walker->transform().position(), Vec3{});

    f.mover->setReverse(false);
    f.mover->setStartPoint(0);
    f.mover->startMove();
    f.engine.runSeconds(2.0f);
    EXPECT_TRUE(engine::Log::hasLine("WaypointPath path: point 2: walker has no operation NoSuchOperation"));
    EXPECT_EQ(f.walker->transform().position(), (Vec3{0, 0, 2})) << "a broken binding does not stop the walk";
    engine::Log::endCapture();
}

TEST(PathMover, EventWithATargetCallsThatObjectInsteadOfTheMover) {
    PathFixture f(2, {"1:Mark"});
    engine::World::Batch batch;
    GameObject* other = GameObject::create("other");
    auto& otherProbe = other->addComponent<PathEventProbe>();
    other->addComponent<PathMover>();  // the probe notes a mover's point; this one never moves
    engine::WaypointPath::PointEvent e;
    e.point = 0;
    e.operation = "Mark";
    e.target = other;
    f.path->addEvent(e);
    f.mover->startMove();
    f.engine.runSeconds(1.0f);
    EXPECT_EQ(otherProbe.calls, (std::vector<std::string>{"Mark@-1"}));
    EXPECT_EQ(f.probe->calls, (std::vector<std::string>{"Mark@1"}));
}

TEST(PathMover, SceneFieldsReferToRegisteredTypeNames) {
    // A reference field declared before its target type registered must still name that type,
    // or the scene checker would reject every path reference.
    const engine::ComponentType* mover = engine::ComponentRegistry::find("PathMover");
    ASSERT_NE(mover, nullptr);
    ASSERT_NE(mover->findField("path"), nullptr);
    EXPECT_EQ(mover->findField("path")->shape.componentType, "WaypointPath");
}

TEST(PathMover, StopBeforeItsStartStepWinsOverMoveOnStart) {
    // The passenger's own start step stops its mover; the mover's start step may come after it.
    PathFixture f(3, {}, /*moveOnStart=*/true);
    f.mover->stop();
    f.engine.runSeconds(1.0f);
    EXPECT_EQ(f.walker->transform().position(), Vec3{});
    EXPECT_FALSE(f.mover->isMoving());
}

TEST(PathMover, LetsGoOfADestroyedPath) {
    PathFixture f(3, {"2:Visit"});
    f.mover->startMove();
    f.engine.runSeconds(0.3f);
    GameObject::destroy(f.pathObject);
    f.engine.runSeconds(2.0f);
    EXPECT_EQ(f.mover->path(), nullptr);
    EXPECT_FALSE(f.mover->isMoving());
    EXPECT_TRUE(f.probe->calls.empty());
    f.mover->startMove();  // logs, does nothing
    f.engine.runFrames(2);
}
