// The shipped level's mini-map and full-screen map view drawn into a UI draw list, as the HUD
// does every frame: time per draw and heap allocations per draw, after the first (which reads
// the roads). Career level 2, the bus on its start mark.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "bench/support/CountingAllocator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/MiniMapView.h"
#include "engine/scene_io/SceneLoader.h"
#include "engine/ui/MeshBuilder.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"

namespace {

void drawMap(benchmark::State& state, const char* viewPath) {
    engine::Prefs::openInMemory();
    engine::Log::setStdout(false);
    engine::Prefs::setInt("levelno", 2);
    engine::Engine engine;
    engine.addSubsystem(std::make_unique<engine::PhysicsWorld>());
    engine.addSubsystem(std::make_unique<engine::ui::UiSystem>());
    if (!engine::SceneLoader::install(engine, engine::SceneLoader::defaultContentDir()) ||
        !engine.loadSceneNow(5)) {
        state.SkipWithError("the level scene did not load");
        return;
    }
    engine.runFrames(2);
    engine::GameObject* hud = engine::GameObject::find("Hud");
    engine::GameObject* object = hud ? hud->findChild(viewPath) : nullptr;
    const auto* view = object ? object->getComponent<engine::MiniMapView>() : nullptr;
    const auto layout = object ? engine::ui::RectLayout::of(*object) : std::nullopt;
    if (!view || !layout) {
        state.SkipWithError("no map view");
        return;
    }
    engine::ui::DrawList list;
    const auto draw = [&] {
        list.vertices.clear();
        list.indices.clear();
        list.commands.clear();
        engine::ui::MeshBuilder mesh(list);
        view->populate(mesh, *layout, engine::Color::white());
    };
    draw();  // reads the roads, sizes the list
    const long long before = bench::allocationCount.load();
    for (auto _ : state) {
        draw();
        benchmark::DoNotOptimize(list.vertices.data());
    }
    const double draws = static_cast<double>(state.iterations());
    state.counters["allocations_per_draw"] =
        static_cast<double>(bench::allocationCount.load() - before) / draws;
    state.counters["vertices"] = static_cast<double>(list.vertices.size());
}

void BM_MiniMapPanel(benchmark::State& state) { drawMap(state, "Canvas/Main/MiniMapPanel/View"); }
void BM_WholeMapView(benchmark::State& state) { drawMap(state, "Canvas/MapOverlay/MapView/Map"); }
BENCHMARK(BM_MiniMapPanel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeMapView)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
