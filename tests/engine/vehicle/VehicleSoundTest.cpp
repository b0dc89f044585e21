#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/vehicle/VehicleSound.h"

using engine::AudioSystem;
using engine::VehicleSound;

namespace {

/// What came out of the mixer, mono, analysed the way an ear would be fooled least.
struct Heard {
    std::vector<float> mono;

    [[nodiscard]] float rms() const {
        double e = 0;
        for (float v : mono) e += static_cast<double>(v) * v;
        return static_cast<float>(std::sqrt(e / static_cast<double>(mono.size())));
    }
    /// Brightness: energy of the first difference over the energy (rises with the spectral
    /// centroid; 0 for DC, 4 at the Nyquist frequency).
    [[nodiscard]] float brightness() const {
        double d = 0, e = 0;
        for (size_t i = 1; i < mono.size(); ++i) {
            d += std::pow(mono[i] - mono[i - 1], 2.0);
            e += static_cast<double>(mono[i]) * mono[i];
        }
        return static_cast<float>(d / std::max(e, 1e-12));
    }
    /// The repetition rate, Hz, 20..200: the shortest lag whose autocorrelation comes within 10%
    /// of the best one (a firing and the one after it are nearly alike).
    [[nodiscard]] float fundamental() const {
        const size_t minLag = 44100 / 200, maxLag = 44100 / 20;
        std::vector<double> r(maxLag + 1, 0.0);
        const size_t n = mono.size() - maxLag;
        for (size_t lag = minLag; lag <= maxLag; ++lag)
            for (size_t i = 0; i < n; ++i) r[lag] += static_cast<double>(mono[i]) * mono[i + lag];
        const double best = *std::max_element(r.begin() + minLag, r.end());
        for (size_t lag = minLag + 1; lag < maxLag; ++lag)
            if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1])
                return 44100.0f / static_cast<float>(lag);
        return 0.0f;
    }
};

/// The bus's engine sound on a frame-clocked mixer that the test listens to itself.
struct EngineSound : ::testing::Test {
    EngineSound() {
        engine::AudioClips::reset();  // fresh clips: none made by an earlier test
        audio = &e.addSubsystem(std::make_unique<AudioSystem>(engine::AudioSystemDef{.openDevice = false}));
    }
    ~EngineSound() override { engine::AudioListener::setVolume(1.0f); }

    /// Holds the engine at `rpm` and `load` for `seconds` of frames, as the vehicle does: the
    /// engine first, then (after any slides) the brakes, `brake` hard.
    void hold(VehicleSound& sound, float rpm, float load, float seconds, float brake = 0.0f) {
        for (int f = 0; f < static_cast<int>(seconds / engine::Time::kFixedDeltaTime); ++f) {
            sound.engine(rpm, load);
            sound.brakes(brake);
            e.runFrames(1);
        }
    }
    /// A steady engine at `rpm` and `load` (settled for a second), then 0.3 s of what it sounds like.
    Heard listen(float rpm, float load) {
        audio->ownMixer().setListening(true);
        VehicleSound sound;
        hold(sound, rpm, load, 1.0f);
        return record(0.3f);
    }
    Heard record(float seconds) {
        const int frames = static_cast<int>(seconds * 44100);
        std::vector<float> out(2 * static_cast<size_t>(frames));
        audio->ownMixer().mix(out.data(), frames);
        Heard h;
        for (int f = 0; f < frames; ++f) h.mono.push_back(0.5f * (out[2 * f] + out[2 * f + 1]));
        return h;
    }

    engine::Engine e;
    AudioSystem* audio = nullptr;
};

}  // namespace

TEST_F(EngineSound, PitchFollowsEngineSpeed) {
    // A six-cylinder four-stroke fires rpm / 20 times a second.
    struct Case {
        float rpm, load;
    };
    for (const Case c : {Case{700, 0}, Case{1200, 0.5f}, Case{1800, 1}, Case{2300, 1}}) {
        const float hz = listen(c.rpm, c.load).fundamental();
        EXPECT_NEAR(hz, c.rpm / 20.0f, c.rpm / 20.0f * 0.04f) << c.rpm << " rpm, load " << c.load;
    }
}

TEST_F(EngineSound, RisingRevsCrossFromTheLowLoopsToTheHighOnesWithoutAHole) {
    // Through the crossing the level moves only as the revs make it: no dip, no bump.
    for (const float load : {0.0f, 1.0f}) {
        float previous = 0.0f;
        for (float rpm = 900.0f; rpm <= 1600.0f; rpm += 100.0f) {
            const float rms = listen(rpm, load).rms();
            if (previous > 0.0f) {
                EXPECT_GT(rms, 0.8f * previous) << rpm << " rpm, load " << load;
                EXPECT_LT(rms, 1.25f * previous) << rpm << " rpm, load " << load;
            }
            previous = rms;
        }
    }
}

TEST_F(EngineSound, ThrottleMakesItLouderAndBrighterAtTheSameRevs) {
    const Heard coasting = listen(1400, 0.0f), pulling = listen(1400, 1.0f);
    EXPECT_GT(pulling.rms(), 1.5f * coasting.rms());
    EXPECT_GT(pulling.brightness(), 2.0f * coasting.brightness());
}

TEST_F(EngineSound, IdleIsQuietLowAndSoftBesideDriving) {
    const Heard idle = listen(650, 0.0f), driving = listen(1700, 0.8f);
    EXPECT_GT(idle.rms(), 0.02f);  // an idling engine is heard
    EXPECT_LT(idle.rms(), 0.6f * driving.rms());
    EXPECT_LT(idle.fundamental(), 0.5f * driving.fundamental());
    EXPECT_LT(idle.brightness(), driving.brightness());
}

TEST_F(EngineSound, AGearChangeDipsTheNoteAndClunks) {
    audio->ownMixer().setListening(true);
    VehicleSound sound;
    hold(sound, 1900, 1.0f, 1.0f);
    const int voices = audio->ownMixer().voiceCount();
    const float pulling = record(0.05f).rms();
    sound.gearShift(2);
    EXPECT_EQ(audio->ownMixer().voiceCount(), voices + 1);  // the gearbox's clunk
    hold(sound, 1250, 1.0f, 0.2f);                          // the new gear drops the revs
    const float shifting = record(0.05f).rms();
    EXPECT_LT(shifting, 0.6f * pulling);  // the foot is off while it shifts
    hold(sound, 1300, 1.0f, 0.6f);
    EXPECT_GT(record(0.05f).rms(), 1.5f * shifting);  // and back down in the new gear
}

TEST_F(EngineSound, OffIsSilentAndTheNextFrameStartsItAgain) {
    audio->ownMixer().setListening(true);
    VehicleSound sound;
    hold(sound, 900, 0.3f, 0.2f);
    sound.engineOff();
    record(0.01f);  // the loops fade out
    EXPECT_EQ(record(0.05f).rms(), 0.0f);
    hold(sound, 900, 0.3f, 0.2f);
    EXPECT_GT(record(0.05f).rms(), 0.02f);
}

TEST_F(EngineSound, NobodyListeningMakesNoSamples) {
    // Headless: no device, so the mixer only keeps time and the loops are never synthesised.
    VehicleSound sound;
    hold(sound, 1500, 1.0f, 0.5f);
    sound.gearShift(2);
    EXPECT_GT(audio->ownMixer().voiceCount(), 0);
    for (const char* clip :
         {"engine_idle", "engine_load", "engine_idle_high", "engine_load_high", "gearshift"})
        EXPECT_FALSE(engine::AudioClips::get(clip)->ready()) << clip;
}

TEST_F(EngineSound, TyresSquealWhileTheySlideAndStopWhenTheyGrip) {
    audio->ownMixer().setListening(true);
    VehicleSound sound;
    hold(sound, 1000, 0.3f, 0.5f);
    const Heard gripping = record(0.1f);
    const int voices = audio->ownMixer().voiceCount();
    for (int f = 0; f < 25; ++f) {  // a hard turn: the rear wheels slide, as the vehicle reports it
        sound.engine(1000, 0.3f);
        sound.skid(2, 0.8f);
        sound.skid(3, 0.6f);
        sound.brakes(0.0f);
        e.runFrames(1);
    }
    const Heard sliding = record(0.1f);
    EXPECT_EQ(audio->ownMixer().voiceCount(), voices + 1);
    EXPECT_GT(sliding.rms(), 1.3f * gripping.rms());
    EXPECT_GT(sliding.brightness(), 5.0f * gripping.brightness());
    hold(sound, 1000, 0.3f, 0.1f);  // gripping again: the squeal fades at once
    EXPECT_EQ(audio->ownMixer().voiceCount(), voices);
    EXPECT_NEAR(record(0.1f).rms(), gripping.rms(), 0.2f * gripping.rms());
    // With the engine sound switched off (as at a parking bay) the tyres are still heard.
    sound.engineOff();
    sound.skid(0, 0.5f);
    sound.brakes(0.0f);
    EXPECT_EQ(audio->ownMixer().voiceCount(), 1);  // the squeal alone
}

TEST_F(EngineSound, AirBrakesHissWhenLetGoAfterAHold) {
    audio->ownMixer().setListening(true);
    VehicleSound sound;
    struct Case {
        float pressure, seconds;
        bool hiss;
    };
    for (const Case c : {Case{1.0f, 0.6f, true}, Case{1.0f, 0.1f, false}, Case{0.2f, 2.0f, false}}) {
        hold(sound, 700, 0.0f, c.seconds, c.pressure);
        const int voices = audio->ownMixer().voiceCount();
        sound.brakes(0.0f);
        EXPECT_EQ(audio->ownMixer().voiceCount(), voices + (c.hiss ? 1 : 0))
            << c.pressure << " for " << c.seconds << " s";
        hold(sound, 700, 0.0f, 1.0f);  // played out
    }
}
