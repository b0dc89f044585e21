#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/Mixer.h"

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

std::vector<float> mix(Mixer& m, int frames) {
    std::vector<float> out(2 * static_cast<size_t>(frames));
    m.mix(out.data(), frames);
    return out;
}

struct ListenerVolume : ::testing::Test {
    ~ListenerVolume() override { AudioListener::setVolume(1.0f); }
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
    EXPECT_FLOAT_EQ(out[1], 0.5f);   // mono reaches both ears
    EXPECT_EQ(m.voiceCount(id), 3);
    out = mix(m, 40);                // the 50-frame shot ends during this buffer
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
    mix(m, Mixer::kFadeFrames);      // the replaced clip fades out rather than clicking
    EXPECT_FLOAT_EQ(mix(m, 1)[0], 0.25f);
}

TEST_F(ListenerVolume, VolumesMultiply) {
    Mixer m;
    const auto id = m.addSource();
    struct Case {
        float source, scale, listener, expected;
    };
    const Case cases[] = {{1, 1, 1, 0.4f}, {0.5f, 1, 1, 0.2f}, {1, 0.35f, 1, 0.14f}, {0.5f, 0.5f, 0.5f, 0.05f}, {1, 1, 0, 0.0f}};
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

TEST_F(ListenerVolume, LoudSumsClampAndStereoStaysApart) {
    Mixer m;
    const auto id = m.addSource();
    for (int i = 0; i < 4; ++i) m.playOneShot(id, constant(0.4f, 10, 2, -0.4f), 1.0f);
    const std::vector<float> out = mix(m, 1);
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[1], -1.0f);
}

TEST_F(ListenerVolume, PitchChangesSpeedAndLoopsWrap) {
    Mixer m;
    const auto id = m.addSource();
    m.setSource(id, 1.0f, 2.0f);
    m.play(id, constant(0.3f, 100), false);
    mix(m, 49);
    EXPECT_TRUE(m.isPlaying(id));
    mix(m, 2);
    EXPECT_FALSE(m.isPlaying(id));   // 100 frames at double speed: gone after 50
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
        m->stop(id);   // the looping clip fades out; the one-shots play on
    }
    std::vector<float> out(2 * 64);
    for (int chunk = 0; chunk < 40; ++chunk) {
        mixed.mix(out.data(), 64);
        advanced.advance(64);
        ASSERT_EQ(mixed.voiceCount(), advanced.voiceCount()) << "after " << (chunk + 1) * 64 << " frames";
    }
    EXPECT_EQ(advanced.voiceCount(), 0);
}
