// One frame of a level's moving parts: 30 traffic cars driving lane loops (agent + path mover),
// 60 passengers walking back and forth with keyframed walk cycles (agent + path mover +
// animator moving four limbs), and the renderer's read of the mini-map (40 icons, 20 roads).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/minimap/MapIcon.h"
#include "engine/minimap/MapRoad.h"
#include "engine/minimap/MiniMap.h"
#include "engine/motion/NavAgent.h"
#include "engine/motion/PathMover.h"
#include "engine/motion/WaypointPath.h"

namespace {

using engine::GameObject;
using engine::Value;
using engine::Vec3;

// Sets a component's field by its name. The name must belong to the component's type, because the
// lookup result is used without a check; what the set returns is dropped.
void set(engine::Component& c, const char* field, const Value& v) {
    (void)c.type().findField(field)->set(c, v);
}

Value strings(const std::vector<std::string>& items) {
    Value::List list;
    for (const auto& s : items) list.emplace_back(s);
    return Value(std::move(list));
}

// A 400 m by 300 m block, a road point every 10 m, driven as a loop.
std::vector<Vec3> blockRoad() {
    // Each side stops one step short of its far corner and the next side starts there, so no point
    // is doubled: 40 + 30 + 40 + 30 = 140 points. The last is (0, 0, 10); closing the gap to the
    // origin is left to the loop.
    std::vector<Vec3> pts;
    for (int x = 0; x < 400; x += 10) pts.push_back({float(x), 0, 0});
    for (int z = 0; z < 300; z += 10) pts.push_back({400, 0, float(z)});
    for (int x = 400; x > 0; x -= 10) pts.push_back({float(x), 0, 300});
    for (int z = 300; z > 0; z -= 10) pts.push_back({0, 0, float(z)});
    return pts;
}

void buildLevel() {
    engine::World::Batch batch;
    GameObject* lane = GameObject::create("lane");
    auto& lanePath = lane->addComponent<engine::WaypointPath>();
    lanePath.setPoints(blockRoad());
    lanePath.setLaneOffset(1.75f, true);
    lane->addComponent<engine::MapRoad>().setPoints(blockRoad());

    for (int i = 0; i < 30; ++i) {
        GameObject* car = GameObject::create("car");
        car->transform().setPosition({float(i * 13 % 400), 0, 1.75f});
        auto& agent = car->addComponent<engine::NavAgent>();
        agent.setSpeed(8.0f + float(i % 5));
        auto& mover = car->addComponent<engine::PathMover>();
        mover.setPath(&lanePath);
        // 13 and 40 share no factor, so the 30 cars get 30 different points, all on the first side
        // (points 0 to 39). Car 4 is placed at x = 52 but given point 12, which is x = 120.
        mover.setStartPoint(i * 13 % 40);
        mover.setLoopType(engine::PathMover::LoopType::Loop);
        car->addComponent<engine::MapIcon>();
    }

    GameObject* walkway = GameObject::create("walkway");
    auto& walkPath = walkway->addComponent<engine::WaypointPath>();
    walkPath.setPoints(
        {{0, 0, 0}, {2, 0, 1}, {4, 0, 1}, {6, 0, 3}, {6, 0, 6}, {4, 0, 8}, {2, 0, 8}, {0, 0, 10}});
    for (int i = 0; i < 60; ++i) {
        GameObject* p = GameObject::create("passenger");
        const char* limbs[] = {"ArmL", "ArmR", "LegL", "LegR"};
        for (const char* limb : limbs) GameObject::create(limb, p);
        // Each walk track ends on the value it began with, so the cycle repeats without a jump,
        // and the left arm swings with the right leg. The tracks refer to the limbs by the names
        // given above, so the two must match.
        auto& anim = p->addComponent<engine::Animator>();
        set(anim, "parameters", strings({"iswalk=true", "isidle"}));
        set(anim, "states", strings({"walk 1 loop", "idle 2 loop"}));
        set(anim, "transitions", strings({"* -> idle isidle", "* -> walk iswalk !isidle"}));
        set(anim, "tracks",
            strings({"walk ArmL rotation 0:-30,0,0 0.5:30,0,0 1:-30,0,0",
                     "walk ArmR rotation 0:30,0,0 0.5:-30,0,0 1:30,0,0",
                     "walk LegL rotation 0:25,0,0 0.5:-25,0,0 1:25,0,0",
                     "walk LegR rotation 0:-25,0,0 0.5:25,0,0 1:-25,0,0"}));
        auto& agent = p->addComponent<engine::NavAgent>();
        agent.setSpeed(1.4f);
        auto& mover = p->addComponent<engine::PathMover>();
        mover.setPath(&walkPath);
        // The walkway is open, its ends 10 m apart at (0, 0, 0) and (0, 0, 10), so walkers turn
        // back rather than loop.
        mover.setLoopType(engine::PathMover::LoopType::PingPong);
        // Spreads the walkers over the path's 8 points: 8 start at each of points 0 to 3 and 7 at
        // each of the rest.
        mover.setStartPoint(i % 8);
    }
    // With the 30 car icons these make the 40 that BM_MiniMapRead reports.
    for (int i = 0; i < 10; ++i) GameObject::create("stop")->addComponent<engine::MapIcon>();
    // 19 streets and the lane's own road make the 20 roads.
    for (int i = 0; i < 19; ++i) {
        GameObject* street = GameObject::create("street");
        street->addComponent<engine::MapRoad>().setPoints({{float(i * 20), 0, 0}, {float(i * 20), 0, 300}});
    }
    GameObject::create("MiniMap")->addComponent<engine::MiniMap>();
}

void BM_MovingPartsFrame(benchmark::State& state) {
    engine::Engine engine;
    buildLevel();
    // Ten untimed frames keep start-up work out of the figures. The timed frames carry on from
    // there, so the level is not reset between iterations.
    engine.runFrames(10);
    for (auto _ : state) engine.runFrames(1);
    state.SetLabel("30 cars, 60 walking passengers");
}
BENCHMARK(BM_MovingPartsFrame)->Unit(benchmark::kMicrosecond);

void BM_MiniMapRead(benchmark::State& state) {
    engine::Engine engine;
    buildLevel();
    engine.runFrames(2);
    auto* map = engine::GameObject::find("MiniMap")->getComponent<engine::MiniMap>();
    // No frame runs inside this loop, so every pass reads the same standing level.
    for (auto _ : state) {
        auto icons = map->icons();
        auto roads = map->roads();
        benchmark::DoNotOptimize(icons.data());
        benchmark::DoNotOptimize(roads.data());
    }
    state.SetLabel("40 icons, 20 roads, ~450 objects");
}
BENCHMARK(BM_MiniMapRead)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
