// Heap allocations per frame of the real game: the level scene with career level 10, headless,
// the autopilot driving it from the start to the end, every allocation of the process counted at
// malloc (Bullet's and the standard library's end there too). Steady driving is every frame from
// 10 s after the level's start (settled, the first advert closed, the bus away) until the level
// is decided; the frames of a scene load are left out. Counters: allocations per frame of the
// engine's frame (allocs_per_frame) and of the autopilot's own act() beside it
// (pilot_allocs_per_frame), the most in any one frame, and how many frames allocated at all.
// window = 1 plays the first 30 s of steady driving in a hidden window (SDL's driver, the
// software renderer) and splits the allocations: those made while the renderer or the UI draws
// (inside Renderer::render or UiSystem::render, found on each allocation's call stack) and
// every other (non_render_allocs_per_frame: the game, the engine's other parts, the platform).
// The drawing ones split again by who asked: our own code (drawing_own_allocs_per_frame) or a
// library it called, mostly the GL driver inside a draw call (drawing_library_allocs_per_frame).
// The same run times every frame of the level scene (the engine's frame alone, wall clock):
// frame_p50_us, frame_p95_us, frame_max_us; with CITYBUS_FRAME_TIMES=FILE.json the times go
// there too (the headless case), for bench/frame_plot.py.
// BM_ScreenAllocations counts the same split over 300 frames of a screen once shown, in the
// hidden window: screen 0 the main menu (2 s after its load), screen 1 level 10's full-screen
// map (opened 10 s into the level, the autopilot having started it; the game stands still).
// With CITYBUS_ALLOC_TRACE=N the first N allocations of the engine in steady frames print their
// call stacks on stderr (to find where they come from; in the window, those outside the drawing
// steps); CITYBUS_ALLOC_TRACE_PILOT=N the same for the autopilot's; CITYBUS_ALLOC_TRACE_DRAWING=N
// the same for our own code's allocations while drawing (the libraries' are not printed).
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/Autopilot.h"
#include "app/GameRuntime.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/InstallLayout.h"
#include "engine/prefs/Prefs.h"
#include "game/driving/MapManager.h"
#include "game/driving/RoadGraph.h"
#include "game/saved/PrefKeys.h"

extern "C" void* __libc_malloc(std::size_t n);

namespace {
std::atomic<long long> gMallocs{0};
std::atomic<long long> gTraceLeft{0};
std::atomic<long long> gDrawingTraceLeft{0};
thread_local bool tInTrace = false;

// The code of the two drawing steps, to tell their allocations from the rest.
struct Span {
    std::uintptr_t from = 0, to = 0;
};
Span gDrawing[2];
std::atomic<bool> gSplit{false};
std::atomic<long long> gDrawingMallocs{0};
std::atomic<long long> gDrawingLibraryMallocs{0};  // of those, made inside a library

Span spanOf(const char* symbol) {
    Span s;
    void* at = dlsym(RTLD_DEFAULT, symbol);
    Dl_info info;
    ElfW(Sym)* sym = nullptr;
    if (at && dladdr1(at, &info, reinterpret_cast<void**>(&sym), RTLD_DL_SYMENT) && sym) {
        s.from = reinterpret_cast<std::uintptr_t>(at);
        s.to = s.from + sym->st_size;
    }
    return s;
}

// Where the code of a loaded object lies: ours (the game, the engine), the C and C++ runtimes
// and this program (malloc above, operator new, std::string: the means of an allocation, not
// its cause), or else a library the drawing calls into (the GL driver, SDL, the X client).
enum class Owner : std::uint8_t { Ours, Runtime, Library };
struct Segment {
    std::uintptr_t from = 0, to = 0;
    Owner owner = Owner::Library;
};
Segment gSegments[64];
int gSegmentCount = 0;

int noteSegments(dl_phdr_info* info, size_t, void*) {
    const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
    Owner owner = Owner::Library;
    if (name.find("libengine") != name.npos || name.find("libgame") != name.npos)
        owner = Owner::Ours;
    else if (name.empty() || name.find("libstdc++") != name.npos || name.find("libc.so") != name.npos ||
             name.find("libgcc_s") != name.npos || name.find("libm.so") != name.npos)
        owner = Owner::Runtime;
    else
        return 0;
    for (int i = 0; i < info->dlpi_phnum && gSegmentCount < 64; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X)) continue;
        const std::uintptr_t from = info->dlpi_addr + ph.p_vaddr;
        gSegments[gSegmentCount++] = {from, from + ph.p_memsz, owner};
    }
    return 0;
}

Owner ownerOf(std::uintptr_t a) {
    for (int i = 0; i < gSegmentCount; ++i)
        if (a >= gSegments[i].from && a < gSegments[i].to) return gSegments[i].owner;
    return Owner::Library;
}

enum class Drawing : std::uint8_t { No, Ours, Library };

// Whether the allocation is made while drawing, and then whether by our code or inside a
// library it called (the nearest caller past malloc and the runtimes decides).
Drawing whileDrawing() {
    void* frames[48];
    const int n = backtrace(frames, 48);
    Owner cause = Owner::Runtime;
    for (int i = 1; i < n; ++i) {
        const auto a = reinterpret_cast<std::uintptr_t>(frames[i]);
        if (cause == Owner::Runtime) cause = ownerOf(a);
        for (const Span& s : gDrawing)
            if (a > s.from && a <= s.to) return cause == Owner::Library ? Drawing::Library : Drawing::Ours;
    }
    return Drawing::No;
}

void traceOne() {
    tInTrace = true;
    void* frames[32];
    const int n = backtrace(frames, 32);
    static const char kRule[] = "---- allocation\n";
    (void)!write(2, kRule, sizeof kRule - 1);
    backtrace_symbols_fd(frames, n, 2);
    tInTrace = false;
}
}  // namespace

// Every heap allocation of the program passes here.
extern "C" void* malloc(std::size_t n) {
    gMallocs.fetch_add(1, std::memory_order_relaxed);
    Drawing drawing = Drawing::No;
    if (gSplit.load(std::memory_order_relaxed) && !tInTrace) {
        tInTrace = true;
        drawing = whileDrawing();
        if (drawing != Drawing::No) gDrawingMallocs.fetch_add(1, std::memory_order_relaxed);
        if (drawing == Drawing::Library) gDrawingLibraryMallocs.fetch_add(1, std::memory_order_relaxed);
        tInTrace = false;
    }
    std::atomic<long long>& left = drawing == Drawing::No ? gTraceLeft : gDrawingTraceLeft;
    if (drawing != Drawing::Library && left.load(std::memory_order_relaxed) > 0 && !tInTrace) {
        left.fetch_sub(1, std::memory_order_relaxed);
        traceOne();
    }
    return __libc_malloc(n);
}

namespace {

namespace fs = std::filesystem;

constexpr double kSettleSeconds = 10.0;    // from the level's start: the first advert, moving off
constexpr long long kWindowFrames = 1500;  // 30 s of driving in the window

struct Count {
    long long frames = 0, engineAllocs = 0, pilotAllocs = 0, maxInFrame = 0, framesAllocating = 0;
    long long drawingAllocs = 0, drawingLibraryAllocs = 0;
    std::vector<double> frameUs;  // every frame of the level scene, reserved before the run
};

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
}

// Runs `play(engine, roads)` in the game's runtime over a fresh save folder (seed 1, the log
// quiet), windowed in a hidden window or headless, and tidies up after; false when the runtime
// or the road graph would not start, else what `play` says.
template <typename Play>
bool inFreshRuntime(const char* tag, bool windowed, Play&& play) {
    const fs::path data = fs::temp_directory_path() / (std::string(tag) + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    engine::Log::setStdout(false);
    engine::Random::seed(1);
    engine::Prefs::open(data.string());
    bool ok = false;
    {
        engine::Engine engine;
        app::RuntimeDef def;
        def.windowed = windowed;
        def.hiddenWindow = windowed;
        def.contentDir = engine::InstallLayout::contentDir();
        def.dataDir = data.string();
        engine::Result<game::RoadGraph> roads = game::RoadGraph::load(def.contentDir + "/roads.json");
        if (roads && app::assembleRuntime(engine, def)) ok = play(engine, std::move(roads).value());
        app::disassembleRuntime();
    }
    engine::Prefs::close();
    fs::remove_all(data);
    return ok;
}

bool playLevel10(Count& c, long long traceBudget, long long pilotBudget, bool windowed) {
    return inFreshRuntime(
        "citybus-bench-allocs-", windowed, [&](engine::Engine& engine, game::RoadGraph roads) {
            bool ok = false;
            PrefKeys::levelno.set(10);
            if (engine.loadSceneNow(5)) {
                app::AutopilotDef pd;
                app::Autopilot pilot(pd, std::move(roads));
                const double from = engine::Time::unscaledTime() + kSettleSeconds;
                while (engine::Time::unscaledTime() < 900.0 && !engine.quitRequested()) {
                    const int loads = engine.sceneLoadCount();
                    const bool steady =
                        engine::Time::unscaledTime() >= from && engine.currentSceneIndex() == 5;
                    const long long a = gMallocs.load();
                    if (steady) gTraceLeft = pilotBudget;
                    const bool going = pilot.act(engine);
                    gTraceLeft = 0;
                    const long long b = gMallocs.load();
                    if (!going) break;
                    if (steady) gTraceLeft = traceBudget;
                    gSplit = windowed && steady;
                    const long long d0 = gDrawingMallocs.load(), l0 = gDrawingLibraryMallocs.load();
                    const auto t0 = std::chrono::steady_clock::now();
                    engine.frame(engine::Time::kFixedDeltaTime);
                    const auto t1 = std::chrono::steady_clock::now();
                    gTraceLeft = 0;
                    gSplit = false;
                    const long long e = gMallocs.load();
                    const long long drawn = gDrawingMallocs.load() - d0;
                    if (steady) {
                        c.drawingAllocs += drawn;
                        c.drawingLibraryAllocs += gDrawingLibraryMallocs.load() - l0;
                    }
                    if (c.frameUs.size() < c.frameUs.capacity())
                        c.frameUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
                    if (steady && engine.sceneLoadCount() == loads) {
                        ++c.frames;
                        c.pilotAllocs += b - a;
                        c.engineAllocs += e - b;
                        c.maxInFrame = std::max(c.maxInFrame, e - b);
                        c.framesAllocating += (e - b) > 0;
                        traceBudget = std::max(0LL, traceBudget - (e - b - drawn));
                        pilotBudget = std::max(0LL, pilotBudget - (b - a));
                    }
                    if (engine.sceneLoadCount() != loads) break;  // the level is decided
                    if (windowed && c.frames >= kWindowFrames) break;
                }
                ok = windowed ? c.frames >= kWindowFrames
                              : !pilot.results().empty() && pilot.results().front().complete;
            }
            return ok;
        });
}

void BM_Level10Allocations(benchmark::State& state) {
    gDrawing[0] = spanOf("_ZN6engine8Renderer6renderEv");
    gDrawing[1] = spanOf("_ZN6engine2ui8UiSystem6renderEv");
    gSegmentCount = 0;
    dl_iterate_phdr(noteSegments, nullptr);
    const char* trace = std::getenv("CITYBUS_ALLOC_TRACE");
    const char* tracePilot = std::getenv("CITYBUS_ALLOC_TRACE_PILOT");
    const long long budget = trace ? std::atoll(trace) : 0;
    const long long pilotBudget = tracePilot ? std::atoll(tracePilot) : 0;
    if (const char* traceDrawing = std::getenv("CITYBUS_ALLOC_TRACE_DRAWING"))
        gDrawingTraceLeft = std::atoll(traceDrawing);
    Count c;
    for (auto _ : state) {
        c = Count{};
        c.frameUs.reserve(900 * 50);  // 15 simulated minutes
        if (!playLevel10(c, budget, pilotBudget, state.range(0) != 0)) {
            state.SkipWithError(state.range(0) ? "no window, or the level ended early"
                                               : "the autopilot did not complete level 10");
            return;
        }
    }
    const double frames = static_cast<double>(std::max(1LL, c.frames));
    state.counters["frames"] = static_cast<double>(c.frames);
    state.counters["allocs_per_frame"] = static_cast<double>(c.engineAllocs) / frames;
    state.counters["max_allocs_in_frame"] = static_cast<double>(c.maxInFrame);
    state.counters["frames_allocating"] = static_cast<double>(c.framesAllocating);
    state.counters["pilot_allocs_per_frame"] = static_cast<double>(c.pilotAllocs) / frames;
    if (state.range(0)) {
        state.counters["drawing_allocs_per_frame"] = static_cast<double>(c.drawingAllocs) / frames;
        state.counters["drawing_own_allocs_per_frame"] =
            static_cast<double>(c.drawingAllocs - c.drawingLibraryAllocs) / frames;
        state.counters["drawing_library_allocs_per_frame"] =
            static_cast<double>(c.drawingLibraryAllocs) / frames;
        state.counters["non_render_allocs_per_frame"] =
            static_cast<double>(c.engineAllocs - c.drawingAllocs) / frames;
    }
    state.counters["frame_p50_us"] = percentile(c.frameUs, 0.50);
    state.counters["frame_p95_us"] = percentile(c.frameUs, 0.95);
    state.counters["frame_max_us"] =
        c.frameUs.empty() ? 0.0 : *std::max_element(c.frameUs.begin(), c.frameUs.end());
    if (const char* file = std::getenv("CITYBUS_FRAME_TIMES"); file && state.range(0) == 0) {
        std::ofstream out(file);
        out << "{\"what\": \"headless frame time, career level 10, the autopilot driving\", \"step_s\": "
               "0.02, \"frame_us\": [";
        for (size_t i = 0; i < c.frameUs.size(); ++i)
            out << (i ? "," : "") << static_cast<float>(c.frameUs[i]);
        out << "]}\n";
    }
}
BENCHMARK(BM_Level10Allocations)->ArgName("window")->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

constexpr long long kScreenFrames = 300;

struct ScreenCount {
    long long frames = 0, allocs = 0, drawing = 0, drawingLibrary = 0;
};

// The frames of `count` after `settle` frames, split as in the level's window run.
void countFrames(engine::Engine& engine, long long settle, ScreenCount& c) {
    for (long long i = 0; i < settle; ++i) engine.frame(engine::Time::kFixedDeltaTime);
    const int loads = engine.sceneLoadCount();
    const long long a = gMallocs.load(), d = gDrawingMallocs.load(), l = gDrawingLibraryMallocs.load();
    gSplit = true;
    if (const char* trace = std::getenv("CITYBUS_ALLOC_TRACE")) gTraceLeft = std::atoll(trace);
    for (long long i = 0; i < kScreenFrames && engine.sceneLoadCount() == loads; ++i) {
        engine.frame(engine::Time::kFixedDeltaTime);
        ++c.frames;
    }
    gSplit = false;
    gTraceLeft = 0;
    c.allocs = gMallocs.load() - a;
    c.drawing = gDrawingMallocs.load() - d;
    c.drawingLibrary = gDrawingLibraryMallocs.load() - l;
}

MapManager* findMapManager() {
    MapManager* found = nullptr;
    engine::World::current().forEachObject([&found](engine::GameObject& o) {
        if (!found) found = o.getComponent<MapManager>();
    });
    return found;
}

bool showScreen(int screen, ScreenCount& c) {
    return inFreshRuntime("citybus-bench-screen-", true, [&](engine::Engine& engine, game::RoadGraph roads) {
        if (screen == 0) {
            if (!engine.loadSceneNow(1)) return false;
            countFrames(engine, 100, c);
            return c.frames == kScreenFrames;
        }
        PrefKeys::levelno.set(10);
        if (screen != 1 || !engine.loadSceneNow(5)) return false;
        app::Autopilot pilot(app::AutopilotDef{}, std::move(roads));
        const double until = engine::Time::unscaledTime() + kSettleSeconds;
        while (engine::Time::unscaledTime() < until && pilot.act(engine))
            engine.frame(engine::Time::kFixedDeltaTime);
        MapManager* map = findMapManager();
        if (!map || engine.currentSceneIndex() != 5) return false;
        map->zoom();
        countFrames(engine, 60, c);
        return c.frames == kScreenFrames;
    });
}

void BM_ScreenAllocations(benchmark::State& state) {
    gDrawing[0] = spanOf("_ZN6engine8Renderer6renderEv");
    gDrawing[1] = spanOf("_ZN6engine2ui8UiSystem6renderEv");
    gSegmentCount = 0;
    dl_iterate_phdr(noteSegments, nullptr);
    if (const char* traceDrawing = std::getenv("CITYBUS_ALLOC_TRACE_DRAWING"))
        gDrawingTraceLeft = std::atoll(traceDrawing);
    ScreenCount c;
    for (auto _ : state) {
        c = ScreenCount{};
        if (!showScreen(static_cast<int>(state.range(0)), c)) {
            state.SkipWithError("no window, or the screen did not stay up");
            return;
        }
    }
    const double frames = static_cast<double>(std::max(1LL, c.frames));
    state.counters["frames"] = static_cast<double>(c.frames);
    state.counters["allocs_per_frame"] = static_cast<double>(c.allocs) / frames;
    state.counters["non_render_allocs_per_frame"] = static_cast<double>(c.allocs - c.drawing) / frames;
    state.counters["drawing_own_allocs_per_frame"] =
        static_cast<double>(c.drawing - c.drawingLibrary) / frames;
    state.counters["drawing_library_allocs_per_frame"] = static_cast<double>(c.drawingLibrary) / frames;
}
BENCHMARK(BM_ScreenAllocations)->ArgName("screen")->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
