// Launch to first frame of the real executable, build/bin/citybus, started as a player would
// start it: each iteration forks and execs `citybus --frames 1`, with a probe preloaded that
// marks the moment the first frame is presented (windowed) or the first frame returns
// (headless). The iteration's time is launch → that mark ("best_ms" the fastest of them, the
// figure to read on a busy machine); "exit_ms" is launch → process exit.
// Video: 0 headless, 1 SDL's offscreen driver, 2 X11 when DISPLAY is set (run the program
// under `xvfb-run -a`). Scene 0 is the start-up scene, 1 the main menu, 5 the level (level 1).
// Target: first frame within 100 ms of launch.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

#include "probe/Launch.h"

namespace {

void BM_Startup(benchmark::State& state) {
    const auto video = static_cast<probe::Video>(state.range(0));
    const int scene = static_cast<int>(state.range(1));
    if (const char* why = probe::unavailable(video)) {
        state.SkipWithError(why);
        return;
    }
    std::vector<std::string> args = {"--frames", "1", "--scene", std::to_string(scene)};
    if (scene == 5) args.insert(args.end(), {"--level", "1"});
    const char* mark = video == probe::Video::Headless ? "frame" : "present";
    (void)probe::launch(video, args);  // warm: the save file exists, the files are in the page cache
    double exitMs = 0, bestMs = 1e9;
    for (auto _ : state) {
        const probe::Run r = probe::launch(video, args);
        const std::optional<probe::Mark> first = r.find(mark, 1);
        if (!r.ok || !first) {
            state.SkipWithError("the game did not show a frame and exit cleanly");
            return;
        }
        state.SetIterationTime(static_cast<double>(first->ns) * 1e-9);
        exitMs += static_cast<double>(r.exitNs) * 1e-6;
        bestMs = std::min(bestMs, static_cast<double>(first->ns) * 1e-6);
    }
    state.counters["exit_ms"] = exitMs / static_cast<double>(state.iterations());
    state.counters["best_ms"] = bestMs;
}

}  // namespace

BENCHMARK(BM_Startup)
    ->ArgNames({"video", "scene"})
    ->ArgsProduct({{0, 1, 2}, {0, 1, 5}})
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
