// Resident memory of the real executable in a scene: `citybus --scene N --frames 150` (level 1
// for the level scene), VmRSS and VmHWM read by the preloaded probe after frame 150 (three
// seconds of play, traffic and passengers moving). Video: 0 headless, 1 SDL's offscreen
// driver, 2 X11 when DISPLAY is set (run under `xvfb-run -a`). Scenes: 1 main menu, 4 garage,
// 5 level. The time column is meaningless; read rss_MB and hwm_MB. Target: the level scene
// under 80 MB resident.
//
// BM_BareWindowMemory is the floor under the windowed figures: this program started again as
// the engine's window and renderer alone, drawing 150 frames of an empty world, then reading
// the same two figures. Most of it is the GL driver (on the software renderer, the LLVM
// library's code and llvmpipe's own buffers); what a scene adds is its figure minus this one.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "probe/Launch.h"

namespace {

constexpr long kFrames = 150;
constexpr const char* kBareWindowFlag = "--bare-window-child";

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

// VmRSS and VmHWM of this process, kB.
std::pair<long, long> residentKb() {
    std::ifstream in("/proc/self/status");
    long rss = -1, hwm = -1;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmRSS:", 0) == 0) rss = std::atol(line.c_str() + 6);
        if (line.rfind("VmHWM:", 0) == 0) hwm = std::atol(line.c_str() + 6);
    }
    return {rss, hwm};
}

// The child: a window and a renderer over an empty world; "RSS_KB HWM_KB" to `fd`.
int runBareWindow(int fd) {
    int status = 1;
    {
        engine::Engine engine;
        std::unique_ptr<engine::Window> w = engine::Window::create();
        if (!w) return 1;
        engine::Window& window = engine.addSubsystem(std::move(w));
        std::unique_ptr<engine::Renderer> r = engine::Renderer::create(window);
        if (!r) return 1;
        engine.addSubsystem(std::move(r));
        for (long i = 0; i < kFrames; ++i) engine.frame(0.02f);
        const auto [rss, hwm] = residentKb();
        char line[64];
        const int n = std::snprintf(line, sizeof line, "%ld %ld\n", rss, hwm);
        if (n > 0 && write(fd, line, static_cast<size_t>(n)) == n) status = 0;
    }
    return status;
}

void BM_BareWindowMemory(benchmark::State& state) {
    const auto video = static_cast<probe::Video>(state.range(0));
    if (const char* why = probe::unavailable(video)) {
        state.SkipWithError(why);
        return;
    }
    double rss = 0, hwm = 0;
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            if (video == probe::Video::Offscreen)
                setenv("SDL_VIDEODRIVER", "offscreen", 1);
            else
                unsetenv("SDL_VIDEODRIVER");
            // A fresh image of this program, so nothing of the benchmark's own state is counted.
            const std::string fd = std::to_string(fds[1]);
            char* argv[] = {const_cast<char*>("bench_level_memory"), const_cast<char*>(kBareWindowFlag),
                            const_cast<char*>(fd.c_str()), nullptr};
            execv("/proc/self/exe", argv);
            _exit(127);
        }
        close(fds[1]);
        int exitStatus = -1;
        std::istringstream in(probe::drainAndWait(fds[0], pid, exitStatus));
        long rssKb = 0, hwmKb = 0;
        if (exitStatus != 0 || !(in >> rssKb >> hwmKb)) {
            state.SkipWithError("the bare window did not open and draw its frames");
            return;
        }
        rss = std::max(rss, static_cast<double>(rssKb) / 1024.0);
        hwm = std::max(hwm, static_cast<double>(hwmKb) / 1024.0);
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

BENCHMARK(BM_BareWindowMemory)
    ->ArgName("video")
    ->Arg(1)
    ->Arg(2)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], kBareWindowFlag) == 0) return runBareWindow(std::atoi(argv[2]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
