// Headless speed of the real executable: simulated seconds per wall second of
// `citybus --headless --seconds S`, timed by the preloaded probe from the end of the first
// frame to the end of the last, so start-up and exit are not counted ("total_x" counts them).
// Runs: 0 start-up scene on into the main menu (30 s), 1 the level scene, level 1, nobody
// driving (60 s), 2 the autopilot playing level 1 from the level scene (--autoplay career,
// as far as it gets in 120 s). Target: 300 times real time or more.
#include <benchmark/benchmark.h>

#include "probe/Launch.h"

namespace {

constexpr double kStep = 0.02;  // the fixed step of headless runs, seconds

struct Case {
    std::vector<std::string> args;
    double seconds;
};

Case runCase(int which) {
    switch (which) {
        case 0:
            return {{"--scene", "0", "--seconds", "30"}, 30};
        case 1:
            return {{"--scene", "5", "--level", "1", "--seconds", "60"}, 60};
        default:
            return {{"--scene", "5", "--level", "1", "--autoplay", "career", "--seconds", "120"}, 120};
    }
}

void BM_HeadlessSpeed(benchmark::State& state) {
    const Case c = runCase(static_cast<int>(state.range(0)));
    const long lastFrame = static_cast<long>(c.seconds / kStep + 0.5);
    double speed = 0, total = 0;
    for (auto _ : state) {
        // The autopilot may finish the level sooner; every frame count it can reach is marked
        // by the last one the probe sees.
        std::string marks = "1";
        for (long k = 50; k <= lastFrame; k += 50) marks += "," + std::to_string(k);
        const probe::Run r = probe::launch(probe::Video::Headless, c.args, marks);
        const std::optional<probe::Mark> first = r.find("frame", 1);
        if (!first || r.marks.size() < 2) {
            state.SkipWithError("the game ran no frames");
            return;
        }
        const probe::Mark& last = r.marks.back();
        const double wall = static_cast<double>(last.ns - first->ns) * 1e-9;
        const double simulated = static_cast<double>(last.count - 1) * kStep;
        state.SetIterationTime(wall);
        speed = simulated / wall;
        total = static_cast<double>(last.count) * kStep / (static_cast<double>(r.exitNs) * 1e-9);
        state.counters["sim_s"] = simulated;
    }
    state.counters["x_realtime"] = speed;
    state.counters["total_x"] = total;
}

}  // namespace

BENCHMARK(BM_HeadlessSpeed)
    ->ArgNames({"run"})
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
