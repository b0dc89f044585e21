// Frame time of a reference street scene at 1280×720 on whatever GL the machine gives (the
// software renderer under SDL_VIDEODRIVER=offscreen): shadows off (preset 3) and on (preset 4),
// at render scale 1 and 0.5. Each iteration draws, presents and waits for the GPU. Run with
// LP_NUM_THREADS=2 and `taskset -c 0,1` to measure llvmpipe on two cores.
// BM_RenderScene draws the game's own scenes the same way (1 main menu, 4 garage, 5 level with
// level 1), loaded as the game loads them, a few simulated seconds in. Target: 30 fps or more
// with shadows off at render scale 1. Counters: meshes drawn and the instanced draws that drew
// them, the same for shadow casters, cpu_ms, the CPU time of all threads per frame, and
// allocs, the heap allocations per frame of the whole process (target 0). Each iteration lays
// out and tessellates the UI again, then draws. Scene 6 is the level in play: level 1 with its
// objective confirmed, adverts closed, the buttons chosen and the throttle button held (the bus
// is under way short of the first stop: the frame is the road under the whole HUD, no dialog). With
// CITYBUS_BENCH_SHOTS=DIR each case also saves its
// picture there, to compare two builds pixel for pixel.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>

#include "app/GameRuntime.h"
#include "bench/support/CountingAllocator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/minimap/MapIcon.h"
#include "engine/minimap/MapRoad.h"
#include "engine/minimap/MiniMap.h"
#include "engine/platform/Window.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MiniMapView.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/Models.h"
#include "engine/render/Quality.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scene_io/SceneLoader.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/menus/ModeSelection.h"
#include "game/saved/PrefKeys.h"

using namespace engine;

namespace {

void place(GameObject* o, Vec3 at, float yaw = 0) {
    o->transform().setPosition(at);
    o->transform().setEulerAngles({0, yaw, 0});
}

GameObject* panel(GameObject* canvas, const char* name, Vec2 anchor, Vec2 at, Vec2 size, Color color) {
    GameObject* o = GameObject::create(name, canvas);
    auto& rt = o->addComponent<ui::RectTransform>();
    rt.setAnchors(anchor, anchor);
    rt.setPivot(anchor);
    rt.setAnchoredPosition(at);
    rt.setSizeDelta(size);
    o->addComponent<ui::Image>().setColor(color);
    return o;
}

// A driving HUD: pedals and steering buttons, a pause button, a fuel bar and the mini-map of
// the roads, following the bus.
void buildHud(GameObject* bus) {
    GameObject* canvas = GameObject::create("Canvas");
    canvas->addComponent<ui::Canvas>();
    const Color button{0.1f, 0.1f, 0.12f, 0.55f};
    panel(canvas, "left", {0, 0}, {30, 30}, {120, 120}, button);
    panel(canvas, "right", {0, 0}, {170, 30}, {120, 120}, button);
    panel(canvas, "brake", {1, 0}, {-200, 30}, {110, 150}, button);
    panel(canvas, "throttle", {1, 0}, {-40, 30}, {110, 170}, button);
    panel(canvas, "pause", {0, 1}, {20, -20}, {70, 70}, button);
    panel(canvas, "fuel", {0.5f, 1}, {0, -24}, {320, 26}, {0.2f, 0.8f, 0.3f, 0.9f});
    GameObject* frame =
        panel(canvas, "mapFrame", {1, 1}, {-16, -16}, {236, 236}, {0.05f, 0.05f, 0.05f, 0.8f});
    GameObject* mapPanel = GameObject::create("map", frame);
    auto& rt = mapPanel->addComponent<ui::RectTransform>();
    rt.setAnchors({0, 0}, {1, 1});
    rt.setSizeDelta({-16, -16});
    auto& map = mapPanel->addComponent<MiniMap>();
    map.setTarget(bus);
    mapPanel->addComponent<MiniMapView>();
    for (int i = -1; i <= 1; ++i) {
        const float c = static_cast<float>(i) * 60.0f;
        GameObject* ns = GameObject::create("mapRoad");
        ns->addComponent<MapRoad>().setPoints({{c, 0, -200}, {c, 0, 200}});
        GameObject* ew = GameObject::create("mapRoad");
        ew->addComponent<MapRoad>().setPoints({{-200, 0, c}, {200, 0, c}});
    }
    GameObject* stop = GameObject::create("stopIcon");
    stop->transform().setPosition({5, 0, 30});
    stop->addComponent<MapIcon>();
}

// A model of the game's content (content/models) as a scene root; an empty object when it is missing.
GameObject* contentModel(const char* name, Color primary = {0, 0, 0, 0}) {
    std::shared_ptr<const ModelAsset> asset = ModelLibrary::get(name);
    GameObject* root = asset ? ModelLibrary::instantiate(*asset, nullptr, primary) : nullptr;
    return root ? root : GameObject::create(name);
}

// Three roads each way 60 m apart, blocks of buildings between them, trees and lamps along the
// kerbs, signals at the middle crossing, a bus at a stop with passengers, and traffic.
void buildScene() {
    GameObject* ground = GameObject::create("ground");
    auto& g = ground->addComponent<MeshRenderer>();
    g.setKind(MeshRenderer::Kind::Plane);
    g.setSize({800, 1, 800});
    g.setColor({0.33f, 0.55f, 0.28f, 1});
    g.setCastShadows(false);
    for (int i = -1; i <= 1; ++i) {
        const float c = static_cast<float>(i) * 60.0f;
        models::road(nullptr, {{c, 0.02f, -200}, {c, 0.02f, 200}}, 9.0f);
        models::road(nullptr, {{-200, 0.03f, c}, {200, 0.03f, c}}, 9.0f);
    }
    for (int bx = -2; bx < 2; ++bx) {
        for (int bz = -2; bz < 2; ++bz) {
            const float x0 = static_cast<float>(bx) * 60.0f + 12.0f,
                        z0 = static_cast<float>(bz) * 60.0f + 12.0f;
            for (int k = 0; k < 4; ++k) {
                models::BuildingLook look;
                look.size = {14, 9.0f + static_cast<float>((bx * 7 + bz * 3 + k * 5) % 6) * 4.0f, 14};
                look.walls = {0.6f + 0.08f * static_cast<float>(k), 0.62f,
                              0.58f + 0.05f * static_cast<float>(bz + 2), 1};
                place(models::building(nullptr, look), {x0 + static_cast<float>(k % 2) * 22.0f + 7.0f, 0,
                                                        z0 + static_cast<float>(k / 2) * 22.0f + 7.0f});
            }
        }
    }
    for (int t = 0; t < 24; ++t) {
        const float z = -170.0f + static_cast<float>(t) * 15.0f;
        place(models::tree(nullptr, 5.0f + static_cast<float>(t % 3)), {7.5f, 0, z});
        if (t % 2 == 0) place(models::streetLamp(nullptr), {-6.0f, 0, z}, 90);
    }
    for (auto [x, z, yaw] : {std::tuple{6.0f, -6.0f, 0.0f},
                             {-6.0f, 6.0f, 180.0f},
                             {6.0f, 6.0f, 270.0f},
                             {-6.0f, -6.0f, 90.0f}}) {
        GameObject* pole = models::signalPole(nullptr);
        place(pole, {x, 0, z}, yaw);
        pole->findChild("green")->setActive(true);
    }
    GameObject* bus = contentModel("bus_city_classic");
    place(bus, {2.2f, 0, -25});
    bus->findChild("indicator_right")->setActive(true);
    for (int p = 0; p < 10; ++p) {
        const Color shirt{0.2f + 0.07f * static_cast<float>(p), 0.3f, 0.8f - 0.06f * static_cast<float>(p),
                          1};
        place(contentModel(p % 2 ? "person_a" : "person_b", shirt),
              {5.5f + static_cast<float>(p % 3) * 0.7f, 0, -28.0f + static_cast<float>(p) * 0.8f}, 270);
    }
    for (int c = 0; c < 8; ++c) {
        const Color paint{0.9f - 0.1f * static_cast<float>(c), 0.2f + 0.08f * static_cast<float>(c), 0.3f, 1};
        const bool oncoming = c % 2 == 1;
        place(contentModel(c % 3 == 0   ? "car_hatch"
                           : c % 3 == 1 ? "car_saloon"
                                        : "car_van",
                           paint),
              {oncoming ? -2.2f : 2.2f, 0, -5.0f + static_cast<float>(c) * 12.0f}, oncoming ? 180.0f : 0.0f);
    }
    buildHud(bus);
    GameObject* sun = GameObject::create("sun");
    sun->transform().setEulerAngles({50, -30, 0});
    sun->addComponent<Light>();
    GameObject* cam = GameObject::create("camera");
    cam->transform().setPosition({2.2f, 5.5f, -42});
    cam->transform().lookAt(Vec3{2.2f, 1.5f, -15});
    cam->addComponent<Camera>();
}

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Times frames of `renderer` after one warm-up frame (the shadow map and off-screen buffers
// exist before timing) and reports what each frame drew. With CITYBUS_BENCH_SHOTS=DIR the last
// frame is saved as DIR/<shot>.png, for comparing builds.
void timeFrames(benchmark::State& state, Renderer& renderer, const std::string& shot) {
    ui::UiSystem* ui = ui::UiSystem::current();
    if (ui) ui->render();
    renderer.render();
    renderer.finish();
    const double cpuBefore = processCpuSeconds();
    const long long allocsBefore = bench::allocationCount.load();
    for (auto _ : state) {
        if (ui) ui->render();  // the frame's draw list, laid out and tessellated again
        renderer.render();
        renderer.finish();
    }
    state.counters["allocs"] = static_cast<double>(bench::allocationCount.load() - allocsBefore) /
                               static_cast<double>(state.iterations());
    // Every thread's time, the software renderer's too: steadier than the wall clock on a busy machine.
    state.counters["cpu_ms"] =
        (processCpuSeconds() - cpuBefore) * 1000.0 / static_cast<double>(state.iterations());
    const RenderStats& s = renderer.stats();
    state.counters["meshes"] = s.meshes;
    state.counters["draws"] = s.drawCalls;
    state.counters["casters"] = s.shadowCasters;
    state.counters["caster_draws"] = s.shadowDrawCalls;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    if (const char* dir = std::getenv("CITYBUS_BENCH_SHOTS")) {
        const std::string path = std::string(dir) + "/" + shot + ".png";
        if (!saveScreenshot(path)) std::fprintf(stderr, "could not write %s\n", path.c_str());
    }
}

struct Bench {
    Engine engine;
    Renderer* renderer = nullptr;

    Bench() {
        Log::setStdout(false);
        auto window = Window::create({.hidden = true, .vsync = false});
        if (!window) return;
        Window& w = engine.addSubsystem(std::move(window));
        engine.addSubsystem(std::make_unique<ui::UiSystem>());
        auto r = Renderer::create(w);
        if (!r) return;
        renderer = &engine.addSubsystem(std::move(r));
        buildScene();
        engine.runFrames(1);
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

void BM_RenderFrame(benchmark::State& state) {
    Bench& b = bench();
    if (!b.renderer) {
        state.SkipWithError("no GL context (set SDL_VIDEODRIVER=offscreen)");
        return;
    }
    Quality::set(state.range(0) ? 4 : 3);
    Quality::setRenderScale(static_cast<float>(state.range(1)) / 100.0f);
    timeFrames(state, *b.renderer,
               "render_frame_" + std::to_string(state.range(0)) + "_" + std::to_string(state.range(1)));
}

// The game's runtime, as the executable assembles it, in a hidden window.
struct SceneBench {
    Engine engine;
    Renderer* renderer = nullptr;
    int scene = -1;

    SceneBench() {
        Log::setStdout(false);
        char tmpl[] = "/tmp/citybus-bench-render-XXXXXX";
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
    ~SceneBench() { app::disassembleRuntime(); }

    bool show(int index) {
        if (index == scene) return true;
        const bool driving = index == 6;
        if (driving || index == 5) {
            PrefKeys::levelno.set(1);
            ModeSelection::FreeMoode = false;
        }
        if (!engine.loadSceneNow(driving ? 5 : index)) return false;
        scene = index;
        engine.runSeconds(3.0f);  // the scene settles: start steps, first traffic, open animations
        if (driving) {
            // An advert may come up at any time (its timing follows the wall clock): close it,
            // confirm the objective, choose the buttons and hold the throttle.
            closeOverlays();
            if (!press("objectiveok")) return false;
            closeOverlays();
            if (!press("ButtonControl")) return false;
            closeOverlays();
            hold("RaceButtonPressed");
            // Short of the first stop (about 4 s away at full throttle), whose entry dims the
            // screen: this is the road under the whole HUD, the bus under way.
            engine.runSeconds(1.5f);
            closeOverlays();
        }
        return true;
    }

    // Taps the shown button that calls `operation`, as a finger would.
    bool press(const char* operation) {
        GameObject* b = shownButton(operation);
        if (!b || !ui::UiSystem::current()->click(*b)) return false;
        engine.runSeconds(1.0f);
        return true;
    }
    // Closes whatever advert or question came up, as a player would: an interstitial's close
    // control shows only after a few seconds, so it is waited for (20 s at most).
    void closeOverlays() {
        for (int tries = 0; tries < 20; ++tries) {
            bool closed = false;
            for (const char* op : {"CloseAd", "ConsentYes", "NotNow", "CloseDebugger"})
                closed = closed || press(op);
            if (closed) continue;
            const sdk::AdOverlay* overlay = sdk::AdOverlay::current();
            if (!overlay || !overlay->covering()) return;
            engine.runSeconds(1.0f);
        }
    }
    void hold(const char* operation) {
        if (GameObject* b = shownButton(operation)) (void)ui::UiSystem::current()->pressDown(*b);
    }
    static GameObject* shownButton(const char* operation) {
        GameObject* found = nullptr;
        World::current().forEachObject([&](GameObject& o) {
            auto* b = o.getComponent<ui::Button>();
            if (!b || !b->calls(operation) || !o.activeInHierarchy() || !b->interactable()) return;
            auto* r = o.getComponent<ui::RectTransform>();
            GameObject* top = r ? ui::UiSystem::current()->raycast(r->screenCenter()) : nullptr;
            if (top && o.isAncestorOf(*top)) found = &o;  // not covered by another layer
        });
        return found;
    }
};

SceneBench& sceneBench() {
    static SceneBench b;
    return b;
}

void BM_RenderScene(benchmark::State& state) {
    SceneBench& b = sceneBench();
    if (!b.renderer) {
        state.SkipWithError("no GL context (set SDL_VIDEODRIVER=offscreen)");
        return;
    }
    if (!b.show(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the scene did not load");
        return;
    }
    Quality::set(state.range(1) ? 4 : 3);
    Quality::setRenderScale(static_cast<float>(state.range(2)) / 100.0f);
    timeFrames(state, *b.renderer,
               "render_scene_" + std::to_string(state.range(0)) + "_" + std::to_string(state.range(1)) + "_" +
                   std::to_string(state.range(2)));
}

}  // namespace

BENCHMARK(BM_RenderScene)
    ->ArgNames({"scene", "shadows", "scale%"})
    ->ArgsProduct({{1, 4, 5, 6}, {0, 1}, {100, 50}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

BENCHMARK(BM_RenderFrame)
    ->ArgNames({"shadows", "scale%"})
    ->Args({0, 100})
    ->Args({1, 100})
    ->Args({0, 50})
    ->Args({1, 50})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
