#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioBuses.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "game/driving/GameControl.h"
#include "game/menus/SoundManager.h"
#include "game/menus/VolumeSettings.h"
#include "game/saved/PrefKeys.h"
#include "tests/game/support/GameFixture.h"

using engine::GameObject;

namespace {

/// A scene's sound manager with its two sources on the frame-clocked mixer and the made-up
/// clips of the engine.
struct Sounds : gametest::GameFixture {
    engine::AudioSystem& audio = engine.addSubsystem(
        std::make_unique<engine::AudioSystem>(engine::AudioSystemDef{.openDevice = false}));
    engine::AudioSource& music = make("music")->addComponent<engine::AudioSource>();
    engine::AudioSource& effects = make("effects")->addComponent<engine::AudioSource>();
    engine::AudioSource& ambience = make("ambience")->addComponent<engine::AudioSource>();
    SoundManager* sound = nullptr;

    void start(int sounds, int musicOff) {
        PrefKeys::sounds.set(sounds);
        PrefKeys::music.set(musicOff);
        sound = &make("sound")->addComponent<SoundManager>();
        sound->source1 = &music;
        sound->source2 = &effects;
        sound->buttonclick = "click";
        sound->HornSoundclip = "horn";
        sound->screamSoundClip = "scream";
        sound->blinksound = "indicator";
        sound->busdoorOpen = "door";
        sound->radiosounds = {"radio1", "radio2", "radio3"};
        sound->ambience = &ambience;
        sound->murmurclip = "murmur";
        engine.runFrames(1);
    }
};

TEST_F(Sounds, StartLogsTheSettingsAndRestoresTheListener) {
    engine::AudioListener::setVolume(0.0f);
    start(0, 0);
    EXPECT_TRUE(engine::Log::hasLine("sounds in soundmanager : 0"));
    EXPECT_TRUE(engine::Log::hasLine("music in soundmanager : 0"));
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
    EXPECT_TRUE(effects.enabled());
    EXPECT_TRUE(music.enabled());
}

TEST_F(Sounds, EffectsOffSilencesEveryEffect) {
    start(1, 0);
    EXPECT_FALSE(effects.enabled());
    effects.setEnabled(true);  // even an enabled source stays silent: the gate is read each call
    sound->ButtonClickSound();
    sound->HornSound();
    sound->signalBlinkSounds();
    sound->BusDoorOpenSound(true);
    GameControl::BusDoorEvent.raise(true);
    sound->BusHitSound();
    EXPECT_FALSE(effects.anyPlaying());
    EXPECT_EQ(effects.volume(), 1.0f);
}

TEST_F(Sounds, MusicOffStopsTheRadioWithoutMovingIt) {
    start(0, 1);
    EXPECT_FALSE(music.enabled());
    sound->RadioSounds();
    EXPECT_EQ(sound->radioIndex(), 0);
}

TEST_F(Sounds, RadioPlaysInOrderThenASilentPressRewinds) {
    start(0, 0);
    struct Press {
        int next;           // radioIndex after the press
        const char* heard;  // the station playing after it
    };
    // After the third station a press only rewinds: the third plays on.
    for (const Press p : {Press{1, "radio1"}, Press{2, "radio2"}, Press{3, "radio3"}, Press{0, "radio3"},
                          Press{1, "radio1"}}) {
        sound->RadioSounds();
        EXPECT_EQ(sound->radioIndex(), p.next);
        EXPECT_TRUE(music.isPlaying());
        EXPECT_EQ(music.voicesPlaying(p.heard), 1) << "after the press to " << p.next;
        int stations = 0;
        for (const char* r : {"radio1", "radio2", "radio3"}) stations += music.voicesPlaying(r);
        EXPECT_EQ(stations, 1);  // one station at a time
        engine.runSeconds(0.5f);
    }
}

TEST_F(Sounds, ScreamOnlyOverSilenceAtReducedVolumeForOneSecond) {
    start(0, 0);
    sound->HornSound();
    sound->BusHitSound();
    EXPECT_EQ(effects.volume(), 1.0f);  // the horn plays: no scream
    sound->HornSoundoff();
    EXPECT_FALSE(effects.isPlaying());
    engine.runFrames(1);

    sound->BusHitSound();
    EXPECT_EQ(effects.volume(), 0.35f);
    EXPECT_TRUE(sound->isInvoking("ResetVolume"));
    engine.runSeconds(1.05f);
    EXPECT_EQ(effects.volume(), 1.0f);
}

TEST_F(Sounds, ANewScreamPutsOffThePendingVolumeReset) {
    start(0, 0);
    sound->BusHitSound();  // the volume comes back at 1.0 s
    engine.runSeconds(0.5f);
    // The effects go quiet (switched off and on in the settings), and the bus hits again.
    sound->PauseSound(false);
    sound->PauseSound(true);
    ASSERT_FALSE(effects.anyPlaying());
    sound->BusHitSound();  // now at 1.5 s, and not before
    EXPECT_EQ(effects.voicesPlaying("scream"), 1);
    engine.runSeconds(0.7f);
    EXPECT_EQ(effects.volume(), 0.35f);
    engine.runSeconds(0.4f);
    EXPECT_EQ(effects.volume(), 1.0f);
}

TEST_F(Sounds, DoorSoundOnEveryDoorNotification) {
    start(0, 0);
    EXPECT_FALSE(effects.anyPlaying());
    GameControl::BusDoorEvent.raise(false);
    EXPECT_TRUE(effects.anyPlaying());
}

TEST_F(Sounds, EndOfLevelDisablesBothSources) {
    start(0, 0);
    sound->pauseSounds(false);
    EXPECT_FALSE(music.enabled());
    EXPECT_FALSE(effects.enabled());
    EXPECT_FALSE(ambience.enabled());
}

TEST_F(Sounds, TheCityAndTheMurmurFollowTheEffectsSwitch) {
    start(1, 0);
    EXPECT_FALSE(ambience.enabled());
    ambience.setEnabled(true);
    sound->PassengerBoardSound();
    EXPECT_EQ(ambience.voicesPlaying("murmur"), 0);
    sound->PauseSound(true);  // the settings dialog switches effects back on
    EXPECT_TRUE(ambience.enabled());
    PrefKeys::sounds.set(0);
    // Passengers board one after another: one murmur at a time, a new one once it has faded.
    sound->PassengerBoardSound();
    sound->PassengerBoardSound();
    EXPECT_EQ(ambience.voicesPlaying("murmur"), 1);
    engine.runSeconds(engine::AudioClips::get("murmur")->length() + 0.1f);
    EXPECT_EQ(ambience.voicesPlaying("murmur"), 0);
    sound->PassengerBoardSound();
    EXPECT_EQ(ambience.voicesPlaying("murmur"), 1);
    EXPECT_FALSE(effects.anyPlaying());  // a scream for a hit is not held back by it
}

TEST_F(Sounds, StoredVolumesApplyWhenTheSceneStartsAndTheMusicHasItsOwnBus) {
    using engine::AudioBus;
    using engine::AudioBuses;
    EXPECT_EQ(VolumeSettings::get(VolumeSettings::Volume::Master), 1.0f);  // missing: the default
    PrefKeys::opt_volume_master.set(0.5f);
    PrefKeys::opt_volume_music.set(7.0f);             // damaged: read as the largest
    PrefKeys::opt_volume_effects.set(std::nanf(""));  // damaged: read as the default
    start(0, 0);
    EXPECT_EQ(AudioBuses::master(), 0.5f);
    EXPECT_EQ(AudioBuses::volume(AudioBus::Music), 1.0f);
    EXPECT_EQ(AudioBuses::volume(AudioBus::Effects), PrefKeys::opt_volume_effects.fallback());
    EXPECT_EQ(music.bus(), AudioBus::Music);
    EXPECT_EQ(effects.bus(), AudioBus::Effects);
    EXPECT_EQ(ambience.bus(), AudioBus::Effects);
}

TEST_F(Sounds, AVolumeSetIsStoredAndHeardAtOnceWhileTheSwitchesStillGate) {
    using V = VolumeSettings::Volume;
    start(0, 1);
    struct Case {
        V which;
        float value, stored;
        const SavedFloat& key;
    };
    const Case cases[] = {{V::Master, 0.8f, 0.8f, PrefKeys::opt_volume_master},
                          {V::Music, 0.3f, 0.3f, PrefKeys::opt_volume_music},
                          {V::Effects, -2.0f, 0.0f, PrefKeys::opt_volume_effects},
                          {V::Effects, 0.6f, 0.6f, PrefKeys::opt_volume_effects}};
    for (const Case& c : cases) {
        VolumeSettings::set(c.which, c.value);
        EXPECT_EQ(c.key.get(), c.stored) << c.value;
        EXPECT_EQ(VolumeSettings::get(c.which), c.stored) << c.value;
    }
    VolumeSettings::set(V::Music, std::nanf(""));  // ignored
    EXPECT_EQ(PrefKeys::opt_volume_music.get(), 0.3f);
    EXPECT_FLOAT_EQ(engine::AudioBuses::master() * engine::AudioBuses::volume(engine::AudioBus::Effects),
                    0.48f);
    // The music switch is off: however loud the music volume, the radio stays silent.
    VolumeSettings::set(V::Music, 1.0f);
    sound->RadioSounds();
    EXPECT_FALSE(music.isPlaying());
    // What the mixer makes of a click: 0.8 × 0.6 of it.
    effects.PlayOneShot(
        std::make_shared<const engine::AudioClip>("c", 44100, 1, std::vector<float>(100, 0.5f)));
    std::vector<float> out(2);
    audio.ownMixer().mix(out.data(), 1);
    EXPECT_NEAR(out[0], 0.24f, 1e-6f);
}

}  // namespace
