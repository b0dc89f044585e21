// The autopilot playing career level 10 headless, as simulated seconds per wall-clock second
// of the frame loop (scene loading left out). The game runs as its own process, as a player's
// run does; it measures its loop and writes both figures into its report.
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

void AutoplayLevel10(benchmark::State& state) {
    const fs::path exe = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin" / "citybus";
    const fs::path scratch =
        fs::temp_directory_path() / ("citybus-bench-autoplay-" + std::to_string(::getpid()));
    double simulated = 0.0, wall = 0.0;
    for (auto _ : state) {
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        const std::string cmd = "'" + exe.string() +
                                "' --headless --seed 1 --scene 5 --level 10 --autoplay career" +
                                " --data-dir '" + (scratch / "data").string() + "' --report '" +
                                (scratch / "report.json").string() + "' >/dev/null 2>&1";
        const int raw = std::system(cmd.c_str());
        if (!WIFEXITED(raw) || WEXITSTATUS(raw) != 0) {
            state.SkipWithError("the autopilot did not complete level 10");
            break;
        }
        std::ifstream in(scratch / "report.json");
        const nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
        simulated += report.value("simulatedSeconds", 0.0);
        wall += report.value("wallSeconds", 0.0);
    }
    fs::remove_all(scratch);
    if (wall > 0.0) state.counters["sim_s_per_wall_s"] = simulated / wall;
    state.counters["level_sim_s"] = simulated / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(AutoplayLevel10)->Unit(benchmark::kSecond)->Iterations(3);

BENCHMARK_MAIN();
