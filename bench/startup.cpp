// Launch to first frame of the real executable, build/bin/citybus, started as a player would
// start it: each iteration forks and execs `citybus --frames 1`, with a probe preloaded that
// marks the moment the first frame is presented (windowed) or the first frame returns
// (headless). The iteration's time is launch → that mark; "exit_ms" is launch → process exit.
// Modes: headless, windowed on SDL's offscreen driver, and windowed on X11 when DISPLAY is set
// (run the program under `xvfb-run -a`). Scene 0 is the start-up scene; scene 5 is the level.
// Target: first frame within 150 ms of launch.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

enum Mode { kHeadless = 0, kOffscreen = 1, kX11 = 2 };

long long nowNs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<long long>(ts.tv_sec) * 1'000'000'000LL + ts.tv_nsec;
}

struct Launch {
    long long firstFrameNs = 0;   // from launch; 0 when the probe saw none
    long long exitNs = 0;
    int status = -1;
};

std::string dataDir() {
    static const std::string dir = [] {
        char tmpl[] = "/tmp/citybus-bench-startup-XXXXXX";
        const char* d = mkdtemp(tmpl);
        return std::string(d ? d : "/tmp");
    }();
    return dir;
}

// Reads every "present NS" / "frame NS" line the probe wrote.
std::optional<long long> mark(const std::string& text, const char* what) {
    const std::string key = std::string(what) + " ";
    const size_t at = text.find(key);
    if (at == std::string::npos) return std::nullopt;
    return std::atoll(text.c_str() + at + key.size());
}

Launch launch(Mode mode, int scene) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    std::vector<std::string> args = {CITYBUS_BIN, "--frames", "1", "--data-dir", dataDir(), "--scene",
                                      std::to_string(scene)};
    if (scene == 5) args.insert(args.end(), {"--level", "1"});
    if (mode == kHeadless) args.emplace_back("--headless");
    const long long start = nowNs();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        setenv("CITYBUS_PROBE_FD", std::to_string(fds[1]).c_str(), 1);
        setenv("LD_PRELOAD", CITYBUS_PROBE, 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (mode == kOffscreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        else unsetenv("SDL_VIDEODRIVER");
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    std::string text;
    char buf[256];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    Launch l;
    waitpid(pid, &l.status, 0);
    l.exitNs = nowNs() - start;
    const std::optional<long long> at = mark(text, mode == kHeadless ? "frame" : "present");
    if (at) l.firstFrameNs = *at - start;
    return l;
}

void BM_Startup(benchmark::State& state) {
    const Mode mode = static_cast<Mode>(state.range(0));
    const int scene = static_cast<int>(state.range(1));
    if (mode == kX11 && !std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY (run under xvfb-run -a)");
        return;
    }
    if (!std::filesystem::exists(CITYBUS_BIN)) {
        state.SkipWithError("build the citybus executable first");
        return;
    }
    (void)launch(mode, scene);   // warm: the save folder exists and the files are in the page cache
    double exitSum = 0;
    for (auto _ : state) {
        const Launch l = launch(mode, scene);
        if (l.firstFrameNs == 0 || !WIFEXITED(l.status) || WEXITSTATUS(l.status) != 0) {
            state.SkipWithError("the game did not show a frame and exit cleanly");
            return;
        }
        state.SetIterationTime(static_cast<double>(l.firstFrameNs) * 1e-9);
        exitSum += static_cast<double>(l.exitNs) * 1e-6;
    }
    state.counters["exit_ms"] = exitSum / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_Startup)
    ->ArgNames({"mode", "scene"})
    ->ArgsProduct({{kHeadless, kOffscreen, kX11}, {0, 5}})
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
