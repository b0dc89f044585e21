// Resident memory of the real executable in a scene: `citybus --scene N --frames 150` (level 1
// for the level scene), VmRSS and VmHWM read by the preloaded probe after frame 150 (three
// seconds of play, traffic and passengers moving). Video: 0 headless, 1 SDL's offscreen
// driver, 2 X11 when DISPLAY is set (run under `xvfb-run -a`). Scenes: 1 main menu, 4 garage,
// 5 level. The time column is meaningless; read rss_MB and hwm_MB. Target: the level scene
// under 80 MB resident.
#include <benchmark/benchmark.h>

#include "probe/Launch.h"

namespace {

constexpr long kFrames = 150;

void BM_SceneMemory(benchmark::State& state) {
    const auto video = static_cast<probe::Video>(state.range(0));
    const int scene = static_cast<int>(state.range(1));
    if (const char* why = probe::unavailable(video)) {
        state.SkipWithError(why);
        return;
    }
    std::vector<std::string> args = {"--frames", std::to_string(kFrames), "--scene", std::to_string(scene)};
    if (scene == 5) args.insert(args.end(), {"--level", "1"});
    double rss = 0, hwm = 0;
    for (auto _ : state) {
        const probe::Run r = probe::launch(video, args, std::to_string(kFrames));
        const std::optional<probe::Mark> m = r.find("frame", kFrames);
        if (!r.ok || !m) {
            state.SkipWithError("the game did not run its frames and exit cleanly");
            return;
        }
        rss = std::max(rss, static_cast<double>(m->rssKb) / 1024.0);
        hwm = std::max(hwm, static_cast<double>(m->hwmKb) / 1024.0);
    }
    state.counters["rss_MB"] = rss;
    state.counters["hwm_MB"] = hwm;
}

}  // namespace

BENCHMARK(BM_SceneMemory)
    ->ArgNames({"video", "scene"})
    ->ArgsProduct({{0, 1, 2}, {1, 4, 5}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
