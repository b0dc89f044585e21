// One physics step of a level's worth of bodies: one bus driving on its ray-cast wheels, 30
// kinematic traffic cars and 60 kinematic walking passengers moved by code every step (each
// passenger near a few trigger zones), and 500 static colliders (kerbs, buildings, zones), on a
// triangle-mesh ground. Reports microseconds per step, the cost of one frame of the traffic
// and passenger ray probes, and of the chase camera's sphere sweep with the heap allocations it
// makes (counted at malloc, which Bullet's allocator ends in too).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"

extern "C" void* __libc_malloc(std::size_t n);

namespace {
std::atomic<long long> gMallocs{0};
}

// Every heap allocation of the program, Bullet's included, passes here.
extern "C" void* malloc(std::size_t n) {
    gMallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}

namespace {

using engine::GameObject;
using engine::Vec3;

struct Level {
    engine::Engine engine;
    engine::PhysicsWorld& physics = engine.addSubsystem(std::make_unique<engine::PhysicsWorld>());
    std::vector<GameObject*> cars;
    std::vector<GameObject*> walkers;
    engine::VehicleController* bus = nullptr;
    int tick = 0;

    Level() {
        GameObject::create("ground")->addComponent<engine::MeshCollider>().setMesh(
            {{-600, 0, -600}, {600, 0, -600}, {600, 0, 600}, {-600, 0, 600}}, {0, 2, 1, 0, 3, 2});
        // 500 statics on a grid of blocks either side of the roads; every 25th is a trigger zone.
        for (int i = 0; i < 500; ++i) {
            GameObject* o = GameObject::create("static" + std::to_string(i));
            const float x = static_cast<float>(i % 25) * 40.0f - 480.0f + 14.0f;
            const float z = static_cast<float>(i / 25) * 40.0f - 380.0f + 14.0f;
            o->transform().setPosition({x, 2.0f, z});
            auto& c = o->addComponent<engine::BoxCollider>();
            c.setSize({8, 4, 8});
            c.setTrigger(i % 25 == 0);
        }
        GameObject* b = GameObject::create("bus");
        b->transform().setPosition({0, 0.9f, -300});
        GameObject* shell = GameObject::create("shell", b);
        shell->transform().setLocalPosition({0, 1.4f, 0});
        shell->addComponent<engine::BoxCollider>().setSize({2.5f, 2.6f, 11.5f});
        b->addComponent<engine::Rigidbody>();
        bus = &b->addComponent<engine::VehicleController>();
        for (int i = 0; i < 30; ++i) {
            GameObject* car = GameObject::create("car" + std::to_string(i));
            car->transform().setPosition(
                {-10.0f + 20.0f * static_cast<float>(i % 2), 0.8f, -400.0f + 27.0f * static_cast<float>(i)});
            car->addComponent<engine::BoxCollider>().setSize({1.8f, 1.5f, 4.2f});
            GameObject* zone = GameObject::create("zone", car);
            zone->transform().setLocalPosition({0, 0, 4});
            auto& z = zone->addComponent<engine::BoxCollider>();
            z.setSize({2, 1.5f, 4});
            z.setTrigger(true);
            car->addComponent<engine::Rigidbody>().setIsKinematic(true);
            cars.push_back(car);
        }
        for (int i = 0; i < 60; ++i) {
            GameObject* p = GameObject::create("passenger" + std::to_string(i));
            const float x = static_cast<float>(i % 25) * 40.0f - 480.0f + 20.0f;
            p->transform().setPosition({x, 0.9f, -380.0f + 14.0f + static_cast<float>(i / 25) * 40.0f});
            auto& c = p->addComponent<engine::CapsuleCollider>();
            c.setRadius(0.3f);
            c.setHeight(1.8f);
            p->addComponent<engine::Rigidbody>().setIsKinematic(true);
            walkers.push_back(p);
        }
        bus->setThrottle(0.7f);
        bus->setSteering(0.1f);
        engine.runFrames(50);  // settled, bus rolling
    }

    // What agents do between steps: every car and passenger takes its step along its path, up
    // and down the same stretch so that every iteration sees the same kind of scene.
    void moveAgents() {
        ++tick;
        const float t = static_cast<float>(tick);
        for (size_t i = 0; i < cars.size(); ++i) {
            const float dz = 0.2f * std::cos(t * 0.005f + static_cast<float>(i));  // up to 10 m/s
            cars[i]->transform().translate({0, 0, dz}, engine::Space::World);
        }
        const float sway = std::sin(t * 0.02f) * 0.028f;  // up to 1.4 m/s
        for (GameObject* p : walkers) p->transform().translate({sway, 0, 0}, engine::Space::World);
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Level level;
    for (auto _ : state) {
        level.moveAgents();
        level.physics.fixedStep(engine::Time::kFixedDeltaTime);
    }
    state.counters["bodies"] = 1 + 30 + 60;
    state.counters["statics"] = 500;
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// The same, as a whole engine frame of one fixed step (the vehicle's own fixed update included).
void BM_FrameWithPhysics(benchmark::State& state) {
    Level level;
    for (auto _ : state) {
        level.moveAgents();
        level.engine.frame(engine::Time::kFixedDeltaTime);
    }
}
BENCHMARK(BM_FrameWithPhysics)->Unit(benchmark::kMicrosecond);

// The probes of one frame: each traffic car's three 10 m sensor rays and each walker's 1 m ray.
void BM_FrameOfRaycasts(benchmark::State& state) {
    Level level;
    int hits = 0;
    for (auto _ : state) {
        for (GameObject* c : level.cars) {
            const Vec3 p = c->transform().position() + Vec3{0, 0.5f, 2.2f};
            for (float dx : {-0.8f, 0.0f, 0.8f})
                hits += engine::Physics::raycast(p + Vec3{dx, 0, 0}, {0, 0, 1}, 10.0f).has_value();
        }
        for (GameObject* w : level.walkers)
            hits += engine::Physics::raycast(w->transform().position() + Vec3{0, 1.5f, 0}, {0, 0, 1}, 1.0f)
                        .has_value();
    }
    benchmark::DoNotOptimize(hits);
    state.counters["rays"] = 30 * 3 + 60;
}
BENCHMARK(BM_FrameOfRaycasts)->Unit(benchmark::kMicrosecond);

// The chase camera's sweep of one frame: a 0.4 m sphere from above the bus back to where the
// camera wants to be, through a building (every 25th static a trigger it ignores) and past the
// bus's own body and the cars, which count for nothing.
void BM_ChaseCameraSweep(benchmark::State& state) {
    Level level;
    GameObject* building = GameObject::create("building");
    building->transform().setPosition(level.bus->transform().position() + Vec3{0, 3, -10});
    building->addComponent<engine::BoxCollider>().setSize({12, 6, 4});
    level.physics.fixedStep(engine::Time::kFixedDeltaTime);
    int hits = 0;
    const long long before = gMallocs.load();
    long long sweeps = 0;
    for (auto _ : state) {
        const Vec3 look = level.bus->transform().position() + Vec3{0, 2, 0};
        const auto hit = engine::Physics::sphereCastStatic(look, 0.4f, {0, 4, -16}, 16.5f);
        hits += hit && hit->gameObject() == building;
        ++sweeps;
    }
    if (hits != sweeps) state.SkipWithError("the sweep missed the building");
    state.counters["allocations_per_sweep"] =
        static_cast<double>(gMallocs.load() - before) / static_cast<double>(sweeps);
}
BENCHMARK(BM_ChaseCameraSweep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
