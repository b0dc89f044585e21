// Latency of the preference store on this machine's disk: every set is a committed, fsynced
// SQLite write; every get checks for other writers and reads the in-memory copy.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace {

struct TempFolder {
    std::string path;
    TempFolder() {
        // mkdtemp fills in the six X's in this very string, so tmpl holds the real folder name
        // afterwards. If it fails, a plain relative name is used instead.
        std::string tmpl = (std::filesystem::temp_directory_path() / "citybus-bench-XXXXXX").string();
        path = mkdtemp(tmpl.data()) ? tmpl : std::string("citybus-bench");
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
};

// Reports the median and 99th percentile of per-call times as counters, in microseconds.
void reportPercentiles(benchmark::State& state, std::vector<double>& us) {
    // With no samples, size() - 1 below would wrap round and there would be no element to read.
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    // Of 3000 samples this takes index 2970, the 30th slowest.
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}

template <class Call>
void timeCalls(benchmark::State& state, Call call) {
    std::vector<double> us;
    // Room for 65536 samples, so the 3000-call runs never regrow the list. The 200000-call runs
    // do, but between timed calls, so no sample includes it.
    us.reserve(1 << 16);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        call();
        const auto t1 = std::chrono::steady_clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    reportPercentiles(state, us);
}

void BM_SetInt(benchmark::State& state) {
    engine::Log::setStdout(false);
    // Declared before the store so that the store is destroyed first and its folder removed after
    // it.
    TempFolder dir;
    engine::PreferenceStore store({.folder = dir.path});
    std::int32_t value = 0;
    timeCalls(state, [&] { store.setInt("cash", ++value); });  // a new value each time: a real write
}
BENCHMARK(BM_SetInt)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_SetIntTwoDigitKeys(benchmark::State& state) {
    engine::Log::setStdout(false);
    TempFolder dir;
    engine::PreferenceStore store({.folder = dir.path});
    std::int32_t n = 0;
    timeCalls(state, [&] {
        ++n;
        // Cycles through keys 1 to 10 (n = 9 gives 10, n = 10 gives 1), and each write brings its
        // key a new value. Building the key string is part of the timed call.
        store.setInt("unlocklevelno" + std::to_string(n % 10 + 1), n);
    });
}
BENCHMARK(BM_SetIntTwoDigitKeys)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_GetInt(benchmark::State& state) {
    engine::Log::setStdout(false);
    TempFolder dir;
    engine::PreferenceStore store({.folder = dir.path});
    // Ten more keys beside the one that is read, all written before timing starts.
    for (int k = 1; k <= 10; ++k) store.setInt("unlocklevelno" + std::to_string(k), 1);
    store.setInt("cash", 11000);
    timeCalls(state, [&] { benchmark::DoNotOptimize(store.getInt("cash")); });
}
BENCHMARK(BM_GetInt)->Unit(benchmark::kMicrosecond)->Iterations(200000);

void BM_GetIntInMemory(benchmark::State& state) {
    // No folder is given here, so set against BM_GetInt this shows what a store with a folder adds
    // to a read.
    engine::PreferenceStore store;
    store.setInt("cash", 11000);
    timeCalls(state, [&] { benchmark::DoNotOptimize(store.getInt("cash")); });
}
BENCHMARK(BM_GetIntInMemory)->Unit(benchmark::kMicrosecond)->Iterations(200000);

}  // namespace

BENCHMARK_MAIN();
