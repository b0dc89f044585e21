// One engine frame with 10,000 components whose update does nothing and 1,000 sequences waiting
// on long timers. Reports nanoseconds per component update and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/support/CountingAllocator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

// A fresh engine is filled with two kinds of component, one with an empty update and one parked in
// a coroutine, so the timed frames measure the engine's own bookkeeping. The allocation counter is
// read on both sides of the timed loop, and the difference is divided by the frames run.
struct Idle final : engine::Component {
    void onUpdate() override {}
};

struct Waiter final : engine::Component {
    engine::Sequence wait() {
        // The loop starts another wait should one ever end, so the sequence never finishes by
        // itself.
        for (;;) co_await engine::waitSeconds(1e6f);
    }
};

void BM_Frame(benchmark::State& state) {
    constexpr int kComponents = 10000;
    constexpr int kSequences = 1000;
    engine::Engine engine;
    for (int i = 0; i < kComponents; ++i) engine::GameObject::create("o")->addComponent<Idle>();
    for (int i = 0; i < kSequences; ++i) {
        auto& w = engine::GameObject::create("w")->addComponent<Waiter>();
        w.startSequence(w.wait());
    }
    engine.runFrames(3);  // starts done, lists settled

    // Read after the set-up and the warm-up frames, so that creating the 11,000 objects is not
    // counted.
    long long before = bench::allocationCount.load();
    for (auto _ : state) engine.frame(engine::Time::kFixedDeltaTime);
    long long allocations = bench::allocationCount.load() - before;

    const double frames = static_cast<double>(state.iterations());
    state.counters["components"] = kComponents + kSequences;
    // The rate is updates per second; inverting it gives seconds per update: 1,000 frames in 0.22
    // s are 11,000,000 updates, hence 20e-9, shown as 20n.
    state.counters["ns_per_component_update"] = benchmark::Counter(
        frames * (kComponents + kSequences), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / frames;
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
