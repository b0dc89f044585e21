// The mixer's cost per device buffer (512 stereo frames, about 11.6 ms at 44100 Hz) with a
// number of voices playing at a pitch other than 1, as engine loops of traffic do.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/AudioBuses.h"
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
BENCHMARK_CAPTURE(BM_SynthesiseClip, engine_idle_high, "engine_idle_high")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_SynthesiseClip, engine_load_high, "engine_load_high")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_SynthesiseClip, city, "city")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_SynthesiseClip, murmur, "murmur")->Unit(benchmark::kMillisecond)->Iterations(3);

// A level's mix per device buffer: the bus's four engine loops (two of them faded out, as below
// the crossing), the city, the radio, and 24 traffic engines of which those out of earshot are
// silent (a third of them, as on a larger level).
void BM_LevelMix(benchmark::State& state) {
    engine::Mixer mixer;
    auto play = [&](const char* name, float volume, float pitch) {
        const auto clip = engine::ClipSynth::make(name);
        clip->prepare();
        const auto id = mixer.addSource();
        mixer.setSource(id, volume, pitch);
        mixer.play(id, clip, true);
        return id;
    };
    play("engine_idle", 0.3f, 1.1f);
    play("engine_load", 0.4f, 1.1f);
    play("engine_idle_high", 0.0f, 0.55f);
    play("engine_load_high", 0.0f, 0.55f);
    play("city", 0.35f, 1.0f);
    mixer.setBus(play("radio1", 0.5f, 1.0f), engine::AudioBus::Music);
    for (int i = 0; i < 24; ++i) {
        const auto id = play("engine", 0.35f, 0.9f + 0.02f * static_cast<float>(i % 8));
        mixer.setPlacement(id, i % 3 == 0 ? 0.0f : 0.2f, 0.3f);
    }
    std::vector<float> out(2 * 512);
    for (auto _ : state) {
        mixer.mix(out.data(), 512);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_LevelMix)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
