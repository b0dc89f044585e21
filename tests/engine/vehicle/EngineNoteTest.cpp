/*
 * Checks that EngineNote moves a looping source's pitch and volume with its car's speed, and that
 * two cars started together do not sum in step. The fixture's cars have no physics body: drive()
 * shifts the position a little each frame, and the note has to follow from that movement. The
 * second test mixes straight into a buffer and judges the result by its level.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/vehicle/EngineNote.h"

using engine::GameObject;

namespace {

/// Cars with a looping engine and an EngineNote, heard flat on a frame-clocked mixer.
struct TrafficNote : ::testing::Test {
    TrafficNote() {
        audio = &e.addSubsystem(
            std::make_unique<engine::AudioSystem>(engine::AudioSystemDef{.openDevice = false}));
    }

    // The volume given here is the full level that the note scales: 0.4 is expected at top speed
    // and 0.4 times idleVolume at rest.
    engine::AudioSource& car(engine::Vec3 at, float volume = 0.4f) {
        GameObject* o = GameObject::create("Car");
        o->transform().setPosition(at);
        auto& s = o->addComponent<engine::AudioSource>();
        s.setClip("engine");
        s.setLoop(true);
        s.setVolume(volume);
        s.Play();
        o->addComponent<engine::EngineNote>();
        return s;
    }
    // Moves the car along +Z at `speed` m/s for `seconds` of frames.
    void drive(engine::AudioSource& s, float speed, float seconds) {
        // The cast drops a part frame. Each pass moves the car by one fixed step's distance, so
        // the speed is right only while a frame lasts kFixedDeltaTime.
        for (int f = 0; f < static_cast<int>(seconds / engine::Time::kFixedDeltaTime); ++f) {
            engine::Transform& t = s.transform();
            t.setPosition(t.position() + engine::Vec3{0, 0, speed * engine::Time::kFixedDeltaTime});
            e.runFrames(1);
        }
    }
    // Sums in double so that many small squares keep their precision. The list must not be empty,
    // or the division is 0 by 0.
    static float rms(const std::vector<float>& s) {
        double sum = 0;
        for (float v : s) sum += static_cast<double>(v) * v;
        return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
    }

    engine::Engine e;
    engine::AudioSystem* audio = nullptr;
};

}  // namespace

TEST_F(TrafficNote, TheNoteFollowsTheCarsSpeed) {
    engine::AudioSource& s = car({0, 0, 0});
    struct Step {
        float speed, pitch, volume;  // m/s; the source's pitch and volume after two seconds of it
    };
    const engine::EngineNote defaults;
    // Between idle and top both values are expected to rise linearly with speed over topSpeed; at
    // 30 m/s they are expected at their top values.
    const float share = 10.0f / defaults.topSpeed;
    for (const Step step :
         {Step{0, defaults.idlePitch, 0.4f * defaults.idleVolume},
          Step{10, defaults.idlePitch + (defaults.topPitch - defaults.idlePitch) * share,
               0.4f * (defaults.idleVolume + (1 - defaults.idleVolume) * share)},
          Step{30, defaults.topPitch, 0.4f}, Step{0, defaults.idlePitch, 0.4f * defaults.idleVolume}}) {
        // The same car runs through all the steps, so each starts from the pitch and volume the
        // last one left and has two seconds to settle.
        drive(s, step.speed, 2.0f);
        EXPECT_NEAR(s.pitch(), step.pitch, 0.02f) << step.speed << " m/s";
        EXPECT_NEAR(s.volume(), step.volume, 0.01f) << step.speed << " m/s";
    }
}

TEST_F(TrafficNote, CarsThatStartTogetherDoNotSoundAsOneLouderTone) {
    audio->ownMixer().setListening(true);
    car({12, 0, 40}, 0.5f);
    car({-30, 0, 7}, 0.5f);
    e.runFrames(1);
    std::vector<float> out(2 * 22050);
    audio->ownMixer().mix(out.data(), 22050);
    // In step, two equal loops sum to twice the level of one; apart, to about 1.4 times.
    const auto clip = engine::AudioClips::get("engine");
    // The level of one standing car: the clip's own level times the volume of 0.5 times the idle
    // share. The bound of 1.7 lies between 1.4 (apart) and 2 (in step), and the lower bound
    // catches silence.
    const float one = rms(clip->samples()) * 0.5f * engine::EngineNote{}.idleVolume;
    EXPECT_LT(rms(out), 1.7f * one);
    EXPECT_GT(rms(out), 0.5f * one);
}
