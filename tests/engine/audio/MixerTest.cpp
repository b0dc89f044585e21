#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <future>
#include <vector>

#include "engine/audio/AudioBuses.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/Limiter.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

using engine::AudioClip;
using engine::AudioListener;
using engine::Mixer;

namespace {

std::shared_ptr<const AudioClip> constant(float level, size_t frames, int channels = 1, float right = 0.0f) {
    std::vector<float> s;
    for (size_t i = 0; i < frames; ++i) {
        s.push_back(level);
        if (channels == 2) s.push_back(right);
    }
    return std::make_shared<const AudioClip>("dc", 44100, channels, std::move(s));
}

std::shared_ptr<const AudioClip> sine(float level, double hz, size_t frames) {
    std::vector<float> s(frames);
    for (size_t i = 0; i < frames; ++i)
        s[i] =
            level * static_cast<float>(std::sin(6.283185307179586 * hz * static_cast<double>(i) / 44100.0));
    return std::make_shared<const AudioClip>("sine", 44100, 1, std::move(s));
}

std::vector<float> mix(Mixer& m, int frames) {
    std::vector<float> out(2 * static_cast<size_t>(frames));
    m.mix(out.data(), frames);
    return out;
}

struct ListenerVolume : ::testing::Test {
    ~ListenerVolume() override {
        AudioListener::setVolume(1.0f);
        engine::AudioBuses::reset();
    }
};

/// A lazy clip of constant `level` that counts how often its samples are made, and can be held
/// back until the test lets it finish (for the worker that makes clips).
struct CountedClip {
    std::shared_ptr<std::atomic<int>> made = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::promise<void>> gate;
    std::shared_ptr<const AudioClip> clip;

    CountedClip(float level, size_t frames, bool held = false) {
        std::shared_future<void> open;
        if (held) {
            gate = std::make_shared<std::promise<void>>();
            open = gate->get_future().share();
        }
        clip = std::make_shared<const AudioClip>("counted", 44100, 1, frames,
                                                 [made = made, open, level, frames] {
                                                     if (open.valid()) open.wait();
                                                     ++*made;
                                                     return std::vector<float>(frames, level);
                                                 });
    }
};

}  // namespace

TEST_F(ListenerVolume, OneShotsOverlapAndSum) {
    Mixer m;
    const auto id = m.addSource();
    m.play(id, constant(0.1f, 1000), true);
    m.playOneShot(id, constant(0.2f, 100), 1.0f);
    m.playOneShot(id, constant(0.2f, 50), 1.0f);
    std::vector<float> out = mix(m, 40);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], 0.5f);  // mono reaches both ears
    EXPECT_EQ(m.voiceCount(id), 3);
    out = mix(m, 40);  // the 50-frame shot ends during this buffer
    EXPECT_FLOAT_EQ(out[2 * 5], 0.5f);
    EXPECT_FLOAT_EQ(out[2 * 15], 0.3f);
    mix(m, 100);
    EXPECT_EQ(m.voiceCount(id), 1);  // only the looping clip is left
    EXPECT_TRUE(m.isPlaying(id));
    // Stopping the clip leaves a one-shot playing; playing a clip replaces the clip only.
    m.playOneShot(id, constant(0.2f, 1000), 1.0f);
    m.stop(id);
    EXPECT_FALSE(m.isPlaying(id));
    EXPECT_EQ(m.voiceCount(id), 1);
    m.play(id, constant(0.05f, 1000), false);
    m.play(id, constant(0.05f, 1000), false);
    mix(m, Mixer::kFadeFrames);  // the replaced clip fades out rather than clicking
    EXPECT_FLOAT_EQ(mix(m, 1)[0], 0.25f);
}

TEST_F(ListenerVolume, VolumesMultiply) {
    Mixer m;
    const auto id = m.addSource();
    struct Case {
        float source, scale, listener, expected;
    };
    const Case cases[] = {{1, 1, 1, 0.4f},
                          {0.5f, 1, 1, 0.2f},
                          {1, 0.35f, 1, 0.14f},
                          {0.5f, 0.5f, 0.5f, 0.05f},
                          {1, 1, 0, 0.0f}};
    for (const Case& c : cases) {
        m.stopAll(id);
        mix(m, Mixer::kFadeFrames + 1);
        m.setSource(id, c.source, 1.0f);
        AudioListener::setVolume(c.listener);
        m.playOneShot(id, constant(0.4f, 10), c.scale);
        EXPECT_NEAR(mix(m, 1)[0], c.expected, 1e-6f) << c.source << " " << c.scale << " " << c.listener;
    }
    AudioListener::setVolume(7.0f);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(ListenerVolume, TheLimiterHoldsLoudSumsWithinRangeWithoutSteps) {
    // Twenty loud looping tones at once, each nearly full scale: summed, they reach about 14.
    Mixer m;
    for (int i = 0; i < 20; ++i) {
        const auto id = m.addSource();
        m.setSource(id, 1.0f, 1.0f);
        m.play(id, sine(0.7f, 110.0 * (i + 1), 44100), true);
    }
    float peak = 0.0f;
    std::vector<float> last;
    for (int buffer = 0; buffer < 40; ++buffer) {
        last = mix(m, 512);
        for (float v : last) peak = std::max(peak, std::fabs(v));
    }
    EXPECT_LE(peak, engine::Limiter::kThreshold + 1e-6f);
    EXPECT_GT(peak, 0.9f);  // limited, not muted
    // The reduction settles rather than riding the waveform: the steady output's own peak is
    // the threshold's, buffer after buffer.
    float lastPeak = 0.0f;
    for (float v : last) lastPeak = std::max(lastPeak, std::fabs(v));
    EXPECT_NEAR(lastPeak, engine::Limiter::kThreshold, 0.05f);

    // Stereo stays apart under the limiter: a loud left and an equally loud, opposite right.
    Mixer stereo;
    const auto id = stereo.addSource();
    for (int i = 0; i < 4; ++i) stereo.playOneShot(id, constant(0.4f, 10, 2, -0.4f), 1.0f);
    const std::vector<float> out = mix(stereo, 1);
    EXPECT_NEAR(out[0], engine::Limiter::kThreshold, 1e-6f);
    EXPECT_NEAR(out[1], -engine::Limiter::kThreshold, 1e-6f);
}

TEST_F(ListenerVolume, QuietSignalsPassTheLimiterUntouchedAgainAfterALoudBurst) {
    Mixer m;
    const auto quiet = m.addSource();
    const auto loud = m.addSource();
    const auto tone = sine(0.3f, 220.0, 44100);
    m.play(quiet, tone, true);
    // Alone, the quiet tone comes out sample for sample as it went in.
    std::vector<float> out = mix(m, 1000);
    for (size_t f = 0; f < 1000; ++f) ASSERT_EQ(out[2 * f], tone->samples()[f]) << "frame " << f;
    // A loud burst is limited; once it has gone and the gain has recovered, untouched again.
    m.playOneShot(loud, constant(1.5f, 2000), 1.0f);
    out = mix(m, 2000);
    for (float v : out) ASSERT_LE(std::fabs(v), engine::Limiter::kThreshold + 1e-6f);
    mix(m, 88200);
    const size_t at = (1000 + 2000 + 88200) % tone->frames();
    out = mix(m, 100);
    for (size_t f = 0; f < 100; ++f) ASSERT_FLOAT_EQ(out[2 * f], tone->samples()[(at + f) % tone->frames()]);
}

TEST_F(ListenerVolume, VolumeAndPitchChangesGlideOverOneBuffer) {
    // A volume set between two buffers ramps across the next one instead of stepping (zipper
    // noise when a value is set every frame); it is reached on the buffer's last frame.
    Mixer m;
    const auto id = m.addSource();
    m.play(id, constant(0.5f, 100000), true);
    EXPECT_FLOAT_EQ(mix(m, 64)[2 * 63], 0.5f);
    m.setSource(id, 0.0f, 1.0f);
    std::vector<float> out = mix(m, 64);
    EXPECT_NEAR(out[0], 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(out[2 * 63], 0.0f);
    for (size_t f = 1; f < 64; ++f) EXPECT_LT(out[2 * f], out[2 * (f - 1)]);
    // The listener volume glides too (the pause dialog's mute).
    m.setSource(id, 1.0f, 1.0f);
    mix(m, 64);
    AudioListener::setVolume(0.0f);
    out = mix(m, 64);
    EXPECT_NEAR(out[0], 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(out[2 * 63], 0.0f);
    AudioListener::setVolume(1.0f);
    // Pitch: a ramp clip read at 1 then 3 covers 1 + 2 on average per frame in the gliding buffer.
    std::vector<float> ramp;
    for (int i = 0; i < 100000; ++i) ramp.push_back(static_cast<float>(i) * 1e-5f);
    m.play(id, std::make_shared<const AudioClip>("ramp", 44100, 1, ramp), false);
    mix(m, Mixer::kFadeFrames + 100);
    const float before = mix(m, 1)[0];
    m.setSource(id, 1.0f, 3.0f);
    out = mix(m, 100);
    EXPECT_NEAR((out[2 * 99] - before) * 1e5f, 199.0f, 1.0f);  // 1 + 99 + 2/100 × (1 + .. + 99)
}

TEST_F(ListenerVolume, PitchChangesSpeedAndLoopsWrap) {
    Mixer m;
    const auto id = m.addSource();
    m.setSource(id, 1.0f, 2.0f);
    m.play(id, constant(0.3f, 100), false);
    mix(m, 49);
    EXPECT_TRUE(m.isPlaying(id));
    mix(m, 2);
    EXPECT_FALSE(m.isPlaying(id));  // 100 frames at double speed: gone after 50
    // A ramp clip looped at pitch 1: after one length it reads from the start again.
    std::vector<float> ramp;
    for (int i = 0; i < 10; ++i) ramp.push_back(static_cast<float>(i) / 10.0f);
    m.setSource(id, 1.0f, 1.0f);
    m.play(id, std::make_shared<const AudioClip>("ramp", 44100, 1, ramp), true);
    const std::vector<float> out = mix(m, 23);
    EXPECT_FLOAT_EQ(out[2 * 10], 0.0f);
    EXPECT_FLOAT_EQ(out[2 * 22], 0.2f);
    EXPECT_TRUE(m.isPlaying(id));
    // A stopped clip ramps down to silence over a few milliseconds.
    m.stopAll(id);
    mix(m, Mixer::kFadeFrames + 1);
    m.play(id, constant(0.4f, 10000), false);
    m.stop(id);
    const std::vector<float> tail = mix(m, Mixer::kFadeFrames + 10);
    EXPECT_NEAR(tail[0], 0.4f, 0.01f);
    EXPECT_NEAR(tail[2 * (Mixer::kFadeFrames / 2)], 0.2f, 0.01f);
    EXPECT_EQ(tail[2 * (Mixer::kFadeFrames + 5)], 0.0f);
    for (size_t i = 2; i < 2 * Mixer::kFadeFrames; i += 2) EXPECT_LE(tail[i], tail[i - 2]);
    // Removing the source silences it.
    m.removeSource(id);
    EXPECT_EQ(mix(m, 1)[0], 0.0f);
    EXPECT_EQ(m.voiceCount(), 0);
}

TEST_F(ListenerVolume, AdvancingWithoutSamplesEndsVoicesWhenMixingWould) {
    // Headless runs move the voices on without making samples; they must end on the same frame.
    Mixer mixed, advanced;
    for (Mixer* m : {&mixed, &advanced}) {
        const auto id = m->addSource();
        m->setSource(id, 1.0f, 1.5f);
        m->playOneShot(id, constant(0.1f, 900), 1.0f);
        m->play(id, constant(0.1f, 300), true);
        m->playOneShot(id, constant(0.1f, 2000), 1.0f);
        m->stop(id);  // the looping clip fades out; the one-shots play on
    }
    std::vector<float> out(2 * 64);
    for (int chunk = 0; chunk < 40; ++chunk) {
        mixed.mix(out.data(), 64);
        advanced.advance(64);
        ASSERT_EQ(mixed.voiceCount(), advanced.voiceCount()) << "after " << (chunk + 1) * 64 << " frames";
    }
    EXPECT_EQ(advanced.voiceCount(), 0);
}

TEST_F(ListenerVolume, PlayerVolumesScaleTheirOwnBusOnly) {
    using engine::AudioBus;
    using engine::AudioBuses;
    Mixer m;
    const auto music = m.addSource(), effects = m.addSource();
    m.setBus(music, AudioBus::Music);
    struct Case {
        float master, musicVolume, effectsVolume, listener;
        float heardMusic, heardEffects;  // what a 0.4 tone on each bus comes out at
    };
    const Case cases[] = {
        {1, 1, 1, 1, 0.4f, 0.4f},       {1, 0.5f, 1, 1, 0.2f, 0.4f}, {1, 1, 0.25f, 1, 0.4f, 0.1f},
        {0.5f, 0.5f, 1, 1, 0.1f, 0.2f}, {0, 1, 1, 1, 0, 0},          {1, 1, 1, 0, 0, 0},  // the pause's gate
    };
    for (const Case& c : cases) {
        AudioBuses::setMaster(c.master);
        AudioBuses::setVolume(AudioBus::Music, c.musicVolume);
        AudioBuses::setVolume(AudioBus::Effects, c.effectsVolume);
        AudioListener::setVolume(c.listener);
        Mixer::SourceId ids[] = {music, effects};
        const float expected[] = {c.heardMusic, c.heardEffects};
        for (int i = 0; i < 2; ++i) {
            m.playOneShot(ids[i], constant(0.4f, 10), 1.0f);
            EXPECT_NEAR(mix(m, 1)[0], expected[i], 1e-6f)
                << "master " << c.master << " music " << c.musicVolume << " effects " << c.effectsVolume
                << (i == 0 ? ": music" : ": effects");
            mix(m, 20);
        }
    }
    // Out of range is clamped; not a number leaves the volume alone.
    AudioBuses::setMaster(3.0f);
    AudioBuses::setVolume(AudioBus::Music, -1.0f);
    AudioBuses::setVolume(AudioBus::Effects, std::nanf(""));
    EXPECT_EQ(AudioBuses::master(), 1.0f);
    EXPECT_EQ(AudioBuses::volume(AudioBus::Music), 0.0f);
    EXPECT_EQ(AudioBuses::volume(AudioBus::Effects), 1.0f);
}

TEST_F(ListenerVolume, AVolumeMovedWhilePlayingGlidesWithinOneBuffer) {
    Mixer m;
    const auto id = m.addSource();
    m.setBus(id, engine::AudioBus::Music);
    m.play(id, constant(0.5f, 100000), true);
    mix(m, 64);
    engine::AudioBuses::setVolume(engine::AudioBus::Effects, 0.0f);  // another bus: no change
    EXPECT_FLOAT_EQ(mix(m, 64)[2 * 63], 0.5f);
    engine::AudioBuses::setVolume(engine::AudioBus::Music, 0.5f);
    const std::vector<float> out = mix(m, 64);
    EXPECT_GT(out[0], 0.49f);
    EXPECT_FLOAT_EQ(out[2 * 63], 0.25f);
    for (size_t f = 1; f < 64; ++f) EXPECT_LE(out[2 * f], out[2 * (f - 1)]);
}

TEST_F(ListenerVolume, EveryGameSoundAtOnceNeverClips) {
    // Every sound the game makes, at full volume, as loops and as two one-shots each on top:
    // far more than any scene plays at once.
    Mixer m;
    for (const std::string_view name : engine::ClipSynth::names()) {
        const auto clip = engine::ClipSynth::make(name);
        const auto own = m.addSource(), shots = m.addSource();
        m.setBus(own, name.starts_with("radio") || name == "menu" ? engine::AudioBus::Music
                                                                  : engine::AudioBus::Effects);
        m.setSource(own, 1.0f, 1.0f);
        m.play(own, clip, true);
        m.playOneShot(shots, clip, 1.0f);
        m.playOneShot(shots, clip, 1.0f);
    }
    float peak = 0.0f;
    std::vector<float> out;
    for (int buffer = 0; buffer < 3 * 44100 / 512; ++buffer) {
        out = mix(m, 512);
        for (float v : out) {
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::fabs(v));
        }
    }
    EXPECT_LE(peak, engine::Limiter::kThreshold + 1e-6f);
    EXPECT_GT(peak, 0.5f);  // limited, not muted
}

TEST_F(ListenerVolume, ClipsAreMadeOnlyForAMixerSomebodyHears) {
    // Nobody listening: voices are timed, never made, and end on time.
    Mixer deaf;
    deaf.setListening(false);
    CountedClip loop(0.3f, 1000), shot(0.3f, 100);
    const auto id = deaf.addSource();
    deaf.play(id, loop.clip, true);
    deaf.playOneShot(id, shot.clip, 1.0f);
    EXPECT_EQ(mix(deaf, 200)[0], 0.0f);
    deaf.advance(200);
    EXPECT_EQ(*loop.made + *shot.made, 0);
    EXPECT_EQ(deaf.voiceCount(id), 1);  // the one-shot ended on time
    // Listening: made once, however often played.
    Mixer heard;
    const auto h = heard.addSource();
    for (int i = 0; i < 3; ++i) heard.play(h, loop.clip, true);
    EXPECT_EQ(*loop.made, 1);
}

TEST_F(ListenerVolume, BackgroundMadeClipsWaitAtTheirStartThenFadeIn) {
    Mixer m;
    m.setPrepareInBackground(true);
    const auto id = m.addSource();
    CountedClip slow(0.5f, 44100, true);
    m.play(id, slow.clip, false);  // returns at once: the worker is held back
    EXPECT_TRUE(m.isPlaying(id));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(mix(m, 256)[2 * 255], 0.0f);  // waiting, silent
    // A short one-shot is made on the spot, so that a press is heard when it happens.
    CountedClip click(0.1f, 1000);
    m.playOneShot(id, click.clip, 1.0f);
    EXPECT_EQ(*click.made, 1);
    slow.gate->set_value();
    m.finishPreparing();
    EXPECT_EQ(*slow.made, 1);
    std::vector<float> out = mix(m, Mixer::kFadeFrames + 10);
    // It starts from its beginning, fading in rather than clicking.
    EXPECT_NEAR(out[0], 0.1f, 0.01f);
    for (size_t f = 1; f < Mixer::kFadeFrames; ++f) EXPECT_GE(out[2 * f] + 1e-6f, out[2 * (f - 1)]);
    EXPECT_FLOAT_EQ(out[2 * (Mixer::kFadeFrames + 5)], 0.6f);
    // It still ends one clip length after it was heard first.
    mix(m, 44100 - Mixer::kFadeFrames - 11);
    EXPECT_TRUE(m.isPlaying(id));
    mix(m, 2);
    EXPECT_FALSE(m.isPlaying(id));
    // A clip still being made when the mixer goes is let go without waiting for it.
    {
        Mixer gone;
        gone.setPrepareInBackground(true);
        CountedClip never(0.5f, 1000, true);
        gone.play(gone.addSource(), never.clip, true);
        never.gate->set_value();
    }
}

// Behind a full-screen advert the game's clock is suspended and its sound with it: the running
// AudioSystem holds its mixer from the next frame; a held loop glides to silence within a
// buffer, plays on unheard, and is back at its level once released.
TEST_F(ListenerVolume, TheMixIsSilentWhileGameTimeIsSuspended) {
    {
        engine::Engine e;
        auto& audio = e.addSubsystem(
            std::make_unique<engine::AudioSystem>(engine::AudioSystemDef{.openDevice = false}));
        engine::Time::setSuspended(true);
        e.runFrames(1);
        EXPECT_TRUE(audio.ownMixer().held());
        engine::Time::setSuspended(false);
        e.runFrames(1);
        EXPECT_FALSE(audio.ownMixer().held());
    }
    Mixer m;
    const auto id = m.addSource();
    m.play(id, constant(0.4f, 44100), true);
    EXPECT_NEAR(mix(m, 64)[0], 0.4f, 1e-6f);
    m.setHeld(true);
    const auto gliding = mix(m, 64);
    EXPECT_GT(gliding[0], 0.3f) << "no step down: it glides";
    EXPECT_NEAR(gliding[2 * 63], 0.0f, 0.01f);
    EXPECT_EQ(mix(m, 64)[0], 0.0f);
    EXPECT_TRUE(m.isPlaying(id)) << "it plays on, unheard";
    m.setHeld(false);
    mix(m, 64);
    EXPECT_NEAR(mix(m, 64)[0], 0.4f, 1e-6f);
}
