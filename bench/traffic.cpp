// One frame of a level's traffic: 5 or 48 cars on lane loops round the blocks of a 4 × 4 street
// grid, each with its three 10 m sensors (cast when the bus is near); 16 signalled intersections
// with their stop lines; one bus on its wheels casting the two stop-line rays. Reports
// microseconds per frame; the difference of the two over 43 cars is the cost of one more car
// (bench/whole_game.sh works it out).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/motion/NavAgent.h"
#include "engine/motion/PathMover.h"
#include "engine/motion/WaypointPath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "game/traffic/ChowkSignalManager.h"
#include "game/traffic/DetectPlayerAhead.h"
#include "game/traffic/checkSignalForPlayer.h"

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr float kBlock = 80.0f;  // metres between street centre lines

// Declaration order matters here: the initialiser of physics calls engine, so engine has to be
// declared first. The constructor then builds the whole scene in one go, and the benchmark only
// steps it.
struct Town {
    engine::Engine engine;
    engine::PhysicsWorld& physics = engine.addSubsystem(std::make_unique<engine::PhysicsWorld>());

    explicit Town(int cars) {
        engine::Log::setStdout(false);
        // The ground is an 800 m square of two triangles. Their indices are wound so that the
        // cross product of the edges points up: for 0, 2, 1 it is (800,0,800) x (800,0,0), which
        // lies along +y.
        GameObject::create("ground")->addComponent<engine::MeshCollider>().setMesh(
            {{-400, 0, -400}, {400, 0, -400}, {400, 0, 400}, {-400, 0, 400}}, {0, 2, 1, 0, 3, 2});
        // The index splits into a column (i % 4) and a row (i / 4), and subtracting 120 centres
        // the grid on the origin. For example, i = 6 is column 2, row 1, at x = 40, z = -40.
        for (int i = 0; i < 16; ++i)
            intersection(Vec3{static_cast<float>(i % 4) * kBlock - 120.0f, 0,
                              static_cast<float>(i / 4) * kBlock - 120.0f});
        for (int i = 0; i < cars; ++i) car(i);
        GameObject* b = GameObject::create("bus");
        b->setTag("Player");
        // The bus starts in line with a stop line of the first intersection: that line is at (2,
        // 1, -6) from (-120, 0, -120), so at x = -118, z = -126, which is 74 m ahead of the bus
        // along +z.
        b->transform().setPosition({-118, 0.9f, -200});
        GameObject* shell = GameObject::create("shell", b);
        // With the bus at 0.9 m and the box 2.6 m high, the underside is at 0.9 + 1.4 - 1.3 = 1.0
        // m, clear of the road.
        shell->transform().setLocalPosition({0, 1.4f, 0});
        shell->addComponent<engine::BoxCollider>().setSize({2.5f, 2.6f, 11.5f});
        b->addComponent<engine::Rigidbody>();
        auto& drive = b->addComponent<engine::VehicleController>();
        GameObject* front = GameObject::create("front", b);
        // The 11.5 m shell ends 5.75 m ahead of the bus's origin, so this point sits 0.45 m in
        // front of it.
        front->transform().setLocalPosition({0, 1.5f, 6.2f});
        auto& signal = front->addComponent<checkSignalForPlayer>();
        signal.distance = 14.0f;
        signal.distance1 = 1.5f;
        drive.setThrottle(0.4f);
        // These frames run in the constructor, before the timing loop starts, so the cost of the
        // first frames after set-up stays out of the result.
        engine.runFrames(50);
    }

    static void intersection(Vec3 at) {
        GameObject* root = GameObject::create("chowk");
        root->transform().setPosition(at);
        // The arms are turned by 0, 90, 180 and 270 degrees. Lamps and stop line are children of
        // the arm, so one local position serves all four approaches.
        for (int a = 0; a < 4; ++a) {
            GameObject* arm = GameObject::create("arm", root);
            arm->transform().setLocalRotation(engine::Quat::euler({0, 90.0f * static_cast<float>(a), 0}));
            for (int l = 0; l < 3; ++l) GameObject::create("lamp", arm)->setActive(false);
            GameObject* line = GameObject::create("stopline", arm);
            line->setTag("sigstop");
            line->transform().setLocalPosition({2, 1, -6});
            auto& c = line->addComponent<engine::BoxCollider>();
            c.setSize({4, 2, 0.3f});
            c.setLayer(8);
            c.setMask(0);
        }
        auto& m = root->addComponent<ChowkSignalManager>();
        m.signalChowkType = 4;
        m.greenLightDelay = 10;
        m.YellowLightDelay = 3;
        m.RedLightDelay = 6;
    }

    static void car(int i) {
        // The pair (i % 3, i % 4) repeats after 12 cars, so 48 cars share 12 different loops,
        // though each car has a lane object of its own. Car 5 gets x0 = 40, z0 = -40 and a loop
        // whose far corner is (120, 40).
        const float x0 = static_cast<float>(i % 3) * kBlock - 120.0f,
                    z0 = static_cast<float>(i % 4) * kBlock - 120.0f;
        GameObject* lane = GameObject::create("lane" + std::to_string(i));
        auto& path = lane->addComponent<engine::WaypointPath>();
        path.setPoints(
            {{x0, 0, z0}, {x0, 0, z0 + kBlock}, {x0 + kBlock, 0, z0 + kBlock}, {x0 + kBlock, 0, z0}});
        path.setLaneOffset(2.0f, true);
        GameObject* car = GameObject::create("car");
        car->setTag("trafic");
        // The same i % 4 picks the position here and the start point given to the mover below.
        // Change both together, or the car would stand at one corner while its mover starts from
        // another.
        car->transform().setPosition(path.point(i % 4));
        car->addComponent<engine::BoxCollider>().setSize({1.8f, 1.4f, 4.3f});
        car->addComponent<engine::Rigidbody>().setIsKinematic(true);
        car->addComponent<engine::NavAgent>().setSpeed(8.0f);
        auto& mover = car->addComponent<engine::PathMover>();
        mover.setPath(&path);
        mover.setLoopType(engine::PathMover::LoopType::Loop);
        mover.setStartPoint(i % 4);
        auto& detect = car->addComponent<DetectPlayerAhead>();
        const float xs[3] = {-0.7f, 0.7f, 0.0f};
        // Pointers to the three fields let one loop create a sensor and store it in left, right
        // and center, in the order of xs. At z = 2.3 the sensors sit 0.15 m ahead of the car's
        // box, whose half length is 2.15 m.
        GameObject** sensors[3] = {&detect.left, &detect.right, &detect.center};
        for (int s = 0; s < 3; ++s) {
            *sensors[s] = GameObject::create("sensor", car);
            (*sensors[s])->transform().setLocalPosition({xs[s], 0.8f, 2.3f});
        }
    }
};

void BM_TrafficFrame(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    Town town(cars);
    // One town serves all iterations, so traffic and signals move on from frame to frame. The
    // fixed time step makes the simulated time per frame independent of how fast the machine runs.
    for (auto _ : state) town.engine.frame(engine::Time::kFixedDeltaTime);
    state.counters["cars"] = cars;
    state.counters["intersections"] = 16;
}
BENCHMARK(BM_TrafficFrame)->ArgName("cars")->Arg(5)->Arg(48)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
