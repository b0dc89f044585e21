// Loading a generated scene of 5,000 objects and 10,000 components: the first time (read, parse,
// validate every field and path, create, set fields, wake), and again from the form the loader
// kept (create, set fields, wake). Goal: 50 ms or less for the whole first load.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/GltfReader.h"
#include "engine/scene_io/ContentLibrary.h"
#include "engine/scene_io/SceneLoader.h"

namespace {

enum class Lane { Left, Middle, Right };

// A component with the mix of fields a level object carries: numbers, a vector, a name, an
// enum and a reference to another object.
struct BenchMover final : engine::Component {
    static void describe(engine::Fields<BenchMover>& f) {
        f.field("speed", &BenchMover::speed)
            .field("offset", &BenchMover::offset)
            .field("label", &BenchMover::label)
            .enumField("lane", &BenchMover::lane, {"Left", "Middle", "Right"})
            .field("next", &BenchMover::next);
    }
    float speed = 0;
    engine::Vec3 offset;
    std::string label;
    Lane lane = Lane::Left;
    engine::GameObject* next = nullptr;
};

struct BenchMarker final : engine::Component {
    static void describe(engine::Fields<BenchMarker>& f) {
        f.field("id", &BenchMarker::id).field("on", &BenchMarker::on).field("tint", &BenchMarker::tint);
    }
    int id = 0;
    bool on = false;
    engine::Color tint;
};

ENGINE_REGISTER_COMPONENT(BenchMover);
ENGINE_REGISTER_COMPONENT(BenchMarker);

constexpr int kRoots = 50;
constexpr int kChildrenPerRoot = 99;  // 50 * (1 + 99) = 5,000 objects, two components each

std::string object(const std::string& root, int i) {
    const std::string name = i < 0 ? root : root + "_" + std::to_string(i);
    const std::string next =
        i < 0 ? root : root + "/" + root + "_" + std::to_string((i + 1) % kChildrenPerRoot);
    return R"({"name": ")" + name + R"(", "tag": "trafic", "transform": {"position": [)" + std::to_string(i) +
           R"(, 0, 2.5], "rotation": [0, 90, 0], "scale": 1},
      "components": [
        {"type": "BenchMover", "fields": {"speed": 12.5, "offset": [1, 2, 3], "label": "car", "lane": "Middle",
                                          "next": ")" +
           next + R"("}},
        {"type": "BenchMarker", "fields": {"id": )" +
           std::to_string(i) + R"(, "on": true, "tint": "#ff8000"}}
      ])";
}

std::string generate() {
    std::string s = "{\"objects\": [\n";
    for (int r = 0; r < kRoots; ++r) {
        const std::string root = "Block" + std::to_string(r);
        s += (r ? ",\n" : "") + object(root, -1) + ", \"children\": [\n";
        for (int i = 0; i < kChildrenPerRoot; ++i) s += (i ? ",\n" : "") + object(root, i) + "}";
        s += "]}";
    }
    return s + "\n]}\n";
}

struct Content {
    Content() {
        dir = std::filesystem::temp_directory_path() / "citybus-bench-scene-load";
        std::filesystem::create_directories(dir / "scenes");
        std::ofstream(dir / "build.json") << R"({"scenes": ["Big"]})";
        std::ofstream(dir / "scenes" / "Big.json") << generate();
    }
    ~Content() { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

// again = 0: the first load of the file (a fresh loader each time); 1: loading it again, from
// the form the loader kept (as the level is loaded for every level played).
void BM_SceneLoad(benchmark::State& state) {
    engine::Log::setStdout(false);
    const bool again = state.range(0) != 0;
    Content content;
    engine::Engine e;
    if (!engine::SceneLoader::install(e, content.dir.string())) {
        state.SkipWithError("no content");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        e.world().destroyScene();
        if (!again && !engine::SceneLoader::install(e, content.dir.string()))
            state.SkipWithError("no content");
        state.ResumeTiming();
        if (!e.loadSceneNow(0)) state.SkipWithError("the scene did not load");
    }
    state.counters["objects"] = static_cast<double>(kRoots * (kChildrenPerRoot + 1));
    state.counters["components"] = static_cast<double>(e.world().componentCount());
    state.counters["file_kB"] =
        static_cast<double>(std::filesystem::file_size(content.dir / "scenes" / "Big.json")) / 1024.0;
}
BENCHMARK(BM_SceneLoad)->ArgName("again")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The validation alone (read, parse, check, resolve paths), without making anything.
void BM_SceneValidate(benchmark::State& state) {
    engine::Log::setStdout(false);
    Content content;
    engine::Engine e;
    auto loader = engine::SceneLoader::open(content.dir.string());
    if (!loader) {
        state.SkipWithError(loader.error().c_str());
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(loader.value()->prepare(0));
}
BENCHMARK(BM_SceneValidate)->Unit(benchmark::kMillisecond);

// Reading and parsing the file alone: the JSON library's share of the load.
void BM_SceneParse(benchmark::State& state) {
    Content content;
    const std::string file = (content.dir / "scenes" / "Big.json").string();
    for (auto _ : state) {
        engine::ErrorList errors;
        benchmark::DoNotOptimize(engine::ContentLibrary::readFile(file, errors));
    }
}
BENCHMARK(BM_SceneParse)->Unit(benchmark::kMillisecond);

// Reading one of the game's models from its file, as the first level that places it does.
void BM_ModelRead(benchmark::State& state, const char* name) {
    const std::string path = engine::SceneLoader::defaultContentDir() + "/models/" + name + ".glb";
    size_t triangles = 0;
    for (auto _ : state) {
        std::string error;
        std::optional<engine::ModelAsset> asset = engine::GltfReader::readFile(path, error);
        if (!asset) {
            state.SkipWithError(error.c_str());
            return;
        }
        triangles = asset->triangleCount();
        benchmark::DoNotOptimize(asset);
    }
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["file_kB"] = static_cast<double>(std::filesystem::file_size(path)) / 1024.0;
}
BENCHMARK_CAPTURE(BM_ModelRead, bus, "bus_city_classic")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ModelRead, person, "person_a")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
