// The longest frame around a scene change, in the game's runtime as the executable assembles it
// (a hidden window on whatever GL the machine gives: the software renderer under
// SDL_VIDEODRIVER=offscreen). Each iteration asks for the scene at the end of a frame, as the
// game's buttons do, and times that frame and the next 30, each drawn, presented and waited
// for. Counters: max_ms, the longest of those frames over every iteration; worst_frame, which
// of them it was (0: the frame that loaded); load_ms and first_draw_ms, the longest loading
// frame and the longest first frame after it (the first iteration's are the cold ones). Target: no frame
// longer than 50 ms. Run with LP_NUM_THREADS=2 and `taskset -c 0,1` to measure llvmpipe on two cores.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "app/GameRuntime.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/scene_io/SceneLoader.h"
#include "game/menus/ModeSelection.h"
#include "game/saved/PrefKeys.h"

using namespace engine;

namespace {

constexpr int kFramesAfter = 30;
constexpr float kStep = 1.0f / 60.0f;

struct Runtime {
    Engine engine;
    Renderer* renderer = nullptr;

    Runtime() {
        Log::setStdout(false);
        char tmpl[] = "/tmp/citybus-bench-scene-change-XXXXXX";
        const char* dir = mkdtemp(tmpl);
        if (!dir) return;
        Prefs::open(dir);
        app::RuntimeDef def;
        def.hiddenWindow = true;
        def.contentDir = SceneLoader::defaultContentDir();
        def.dataDir = dir;
        if (!app::assembleRuntime(engine, def)) return;
        renderer = engine.subsystem<Renderer>();
    }
    ~Runtime() { app::disassembleRuntime(); }

    // One frame as the window runs it, finished on the GPU; milliseconds of wall time.
    double timedFrame() {
        const auto t0 = std::chrono::steady_clock::now();
        engine.frame(kStep);
        renderer->finish();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
};

Runtime& runtime() {
    static Runtime r;
    return r;
}

// From scene `from` (settled) to scene `to`: the longest frame from the one that loads onwards.
void BM_SceneChange(benchmark::State& state) {
    Runtime& r = runtime();
    if (!r.renderer) {
        state.SkipWithError("no GL context (set SDL_VIDEODRIVER=offscreen)");
        return;
    }
    const int from = static_cast<int>(state.range(0)), to = static_cast<int>(state.range(1));
    PrefKeys::levelno.set(1);
    ModeSelection::FreeMoode = false;
    double worst = 0, loadMs = 0, firstDrawMs = 0;
    int worstFrame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!r.engine.loadSceneNow(from)) {
            state.SkipWithError("the first scene did not load");
            return;
        }
        for (int i = 0; i < 60; ++i) (void)r.timedFrame();  // settled: start steps, first draws
        state.ResumeTiming();
        r.engine.requestSceneLoad(to);
        for (int i = 0; i <= kFramesAfter; ++i) {
            const double ms = r.timedFrame();
            if (i == 0) loadMs = std::max(loadMs, ms);
            if (i == 1) firstDrawMs = std::max(firstDrawMs, ms);
            if (ms > worst) {
                worst = ms;
                worstFrame = i;
            }
        }
    }
    state.counters["max_ms"] = worst;
    state.counters["worst_frame"] = worstFrame;
    state.counters["load_ms"] = loadMs;
    state.counters["first_draw_ms"] = firstDrawMs;
}

// The level's file read ahead as the menus' frames read it, on a loader of its own (nothing kept
// from before), each call given no time: longest_step_ms, the longest call, is the most a menu
// frame can grow by beyond its slice (the file itself is parsed on a worker meanwhile).
void BM_ReadAheadSteps(benchmark::State& state) {
    if (!runtime().renderer) {
        state.SkipWithError("no GL context (set SDL_VIDEODRIVER=offscreen)");
        return;
    }
    double longest = 0;
    for (auto _ : state) {
        auto loader = SceneLoader::open(SceneLoader::defaultContentDir());
        if (!loader) {
            state.SkipWithError("no content");
            return;
        }
        for (bool more = true; more;) {
            const auto t0 = std::chrono::steady_clock::now();
            more = loader.value()->readAhead(5, t0);
            longest = std::max(
                longest,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
    }
    state.counters["longest_step_ms"] = longest;
}

}  // namespace

BENCHMARK(BM_ReadAheadSteps)->Iterations(3)->Unit(benchmark::kMillisecond);

// Start-up to the main menu, the main menu to the level and back.
BENCHMARK(BM_SceneChange)
    ->ArgNames({"from", "to"})
    ->Args({0, 1})
    ->Args({1, 5})
    ->Args({5, 1})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
