// The mixer's cost per device buffer (512 stereo frames, about 11.6 ms at 44100 Hz) with a
// number of voices playing at a pitch other than 1, as engine loops of traffic do.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/ClipSynth.h"
#include "engine/audio/Mixer.h"

namespace {

void BM_MixBuffer(benchmark::State& state) {
    engine::Mixer mixer;
    const auto clip = engine::ClipSynth::make("engine");
    clip->prepare();
    const int voices = static_cast<int>(state.range(0));
    for (int i = 0; i < voices; ++i) {
        const auto id = mixer.addSource();
        mixer.setSource(id, 0.5f, 0.8f + 0.05f * static_cast<float>(i % 8));
        mixer.play(id, clip, true);
    }
    std::vector<float> out(2 * 512);
    for (auto _ : state) {
        mixer.mix(out.data(), 512);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = voices;
}
BENCHMARK(BM_MixBuffer)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

// Making a clip's samples (once, the first time a mixer somebody hears plays it).
void BM_SynthesiseClip(benchmark::State& state, const char* name) {
    for (auto _ : state) {
        const auto clip = engine::ClipSynth::make(name);
        clip->prepare();
        benchmark::DoNotOptimize(clip->samples().data());
    }
}
BENCHMARK_CAPTURE(BM_SynthesiseClip, radio1, "radio1")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_SynthesiseClip, engine_idle, "engine_idle")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_SynthesiseClip, engine_load, "engine_load")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
