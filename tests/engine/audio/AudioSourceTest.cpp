/*
 * Checks audio sources, the clip registry, the built-in synthesised sounds and the opening of a
 * device. The fixture opens no device, so voices move on with the engine's frames, and a test can
 * pull samples from the system's own mixer and compare them with numbers worked out by hand. Other
 * tests write WAV files to a temporary folder or choose the SDL driver through the environment.
 * Listener volume, bus volumes and the clip registry are static, so changes to them are undone
 * after use.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioBuses.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using engine::AudioClip;
using engine::AudioClips;
using engine::AudioSource;
using engine::AudioSystem;
using engine::GameObject;

namespace {

// A constant level rather than a wave: a mixed sample is then the level times the gain, wherever
// in the clip it is read. A tone of 0.1 s has 4410 frames.
std::shared_ptr<const AudioClip> tone(float seconds, float level = 0.25f) {
    return std::make_shared<const AudioClip>("tone", 44100, 1,
                                             std::vector<float>(static_cast<size_t>(seconds * 44100), level));
}

// A frame-clocked audio system in an engine, and one source on an object.
struct AudioFixture : ::testing::Test {
    AudioFixture() {
        // The engine takes over the system, so only a borrowed pointer is kept. With openDevice
        // false the frames move the voices on.
        audio = &e.addSubsystem(std::make_unique<AudioSystem>(engine::AudioSystemDef{.openDevice = false}));
        object = GameObject::create("SoundManager");
        source = &object->addComponent<AudioSource>();
    }
    ~AudioFixture() override { engine::AudioListener::setVolume(1.0f); }
    engine::Engine e;
    AudioSystem* audio = nullptr;
    GameObject* object = nullptr;
    AudioSource* source = nullptr;
};

// Writes a mono 16-bit PCM WAV file. Numbers go out in the machine's own byte order, which matches
// the format only on a little-endian machine.
void writeWav16(const std::string& path, int rate, const std::vector<std::int16_t>& samples) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    f.write("RIFF", 4);
    // The size after RIFF leaves out the 8 bytes before WAVE: 4 for WAVE, 24 for the fmt chunk and
    // 8 for the data chunk's header make 36, plus the samples.
    u32(36 + bytes);
    f.write("WAVE", 4);
    f.write("fmt ", 4);
    // The fmt chunk's 16 bytes follow: PCM, one channel, the rate, bytes per second, bytes per
    // frame and bits per sample. At 22050 Hz the bytes per second are 44100.
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * 2));
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    f.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

}  // namespace

TEST_F(AudioFixture, ClipPlaysOutOnTheFrameClock) {
    EXPECT_FALSE(audio->deviceOpen());
    source->setClip(tone(0.1f));
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // The clip lasts 0.1 s: 0.08 s leaves it playing, and 0.04 s more passes its end.
    e.runSeconds(0.08f);
    EXPECT_TRUE(source->isPlaying());
    e.runSeconds(0.04f);
    EXPECT_FALSE(source->isPlaying());
    // Game time frozen by a pause does not freeze sound: it runs on real time.
    engine::Time::setTimeScale(0.0f);
    source->Play();
    e.runSeconds(0.12f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioFixture, DisabledSourcePlaysNothing) {
    source->setClip(tone(1.0f));
    source->setLoop(true);
    source->Play();
    source->PlayOneShot(tone(1.0f));
    EXPECT_EQ(audio->ownMixer().voiceCount(), 2);
    source->setEnabled(false);  // silences both
    EXPECT_EQ(audio->ownMixer().voiceCount(), 0);
    // Calls made while disabled are dropped, not saved up: enabling again with playOnAwake off
    // stays silent.
    source->Play();
    source->PlayOneShot(tone(1.0f));
    EXPECT_FALSE(source->anyPlaying());
    source->setPlayOnAwake(false);
    source->setEnabled(true);
    EXPECT_FALSE(source->isPlaying());
    source->setEnabled(false);
    source->setPlayOnAwake(true);
    source->setEnabled(true);  // playing when enabled, from the start
    EXPECT_TRUE(source->isPlaying());
    object->setActive(false);
    EXPECT_FALSE(source->anyPlaying());
}

TEST_F(AudioFixture, VolumeAppliesToWhatIsPlaying) {
    // The scream: the effects source at 0.35 while it plays, back to 1 after.
    source->setVolume(0.35f);
    source->PlayOneShot(tone(0.5f, 0.5f));
    std::vector<float> out(2);
    // One stereo frame fills out[0] and out[1]; 0.5 × 0.35 is 0.175. A volume change glides over a
    // buffer and is reached on its last frame, so with one-frame buffers the next mix already has
    // the new volume.
    audio->ownMixer().mix(out.data(), 1);
    EXPECT_NEAR(out[0], 0.175f, 1e-6f);
    source->setVolume(1.0f);
    audio->ownMixer().mix(out.data(), 1);
    EXPECT_NEAR(out[0], 0.5f, 1e-6f);
    engine::AudioListener::setVolume(0.0f);  // the pause dialog
    audio->ownMixer().mix(out.data(), 1);
    EXPECT_EQ(out[0], 0.0f);
    source->setVolume(4.0f);
    EXPECT_EQ(source->volume(), 1.0f);
}

TEST(AudioClips, BuiltInSoundsAreAudibleAndLoopsSeamless) {
    for (std::string_view name : engine::ClipSynth::names()) {
        const auto clip = engine::ClipSynth::make(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_FALSE(clip->ready()) << name;  // made on first use, not when named
        // Taken before samples() is called, because that call makes the sound and the length has
        // to be known earlier.
        const size_t frames = clip->frames();
        EXPECT_EQ(clip->samples().size(), frames) << name;  // the length it gave before it was made
        // The peak limit of 0.8 leaves headroom below full scale, and the RMS floor catches a clip
        // that is nearly silent throughout.
        float peak = 0, energy = 0;
        for (float v : clip->samples()) {
            peak = std::max(peak, std::fabs(v));
            energy += v * v;
        }
        const float rms = std::sqrt(energy / static_cast<float>(clip->samples().size()));
        EXPECT_GT(clip->length(), 0.02f) << name;
        EXPECT_LE(peak, 0.8f) << name;
        EXPECT_GT(rms, 0.02f) << name;
    }
    for (std::string_view loop : {"engine", "engine_idle", "engine_load", "engine_idle_high",
                                  "engine_load_high", "squeal", "city", "radio1", "menu"}) {
        const auto clip = engine::ClipSynth::make(loop);
        // Crossing the seam is no bigger a step than the sound takes anywhere inside it.
        const auto& s = clip->samples();
        float largestStep = 0;
        for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
        EXPECT_LE(std::fabs(s.front() - s.back()), largestStep) << loop;
    }
    EXPECT_GT(engine::ClipSynth::make("radio2")->length(), 10.0f);
    EXPECT_EQ(engine::ClipSynth::make("nonsense"), nullptr);
}

TEST(AudioClips, WavFilesLoadAndBadOnesAreRefused) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("citybus-sounds-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::vector<std::int16_t> pcm(2205);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(16000 * std::sin(static_cast<double>(i) * 0.2));
    writeWav16((dir / "beep.wav").string(), 22050, pcm);
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the clip is looked up.
    std::ofstream(dir / "broken.wav") << "RIFF but not really";
    AudioClips::reset();
    AudioClips::addFolder(dir.string());

    const auto beep = AudioClips::get("beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_EQ(beep->sampleRate(), 44100);
    EXPECT_NEAR(static_cast<double>(beep->frames()), 4410.0, 8.0);  // resampled from 22050 Hz
    EXPECT_TRUE(AudioClips::exists("beep"));
    EXPECT_TRUE(AudioClips::exists("horn"));  // made by code
    EXPECT_FALSE(AudioClips::exists("../beep"));

    engine::Log::beginCapture();
    EXPECT_EQ(AudioClips::get("broken"), nullptr);
    EXPECT_EQ(AudioClips::get("nosuch"), nullptr);
    EXPECT_EQ(AudioClips::get("nosuch"), nullptr);
    engine::Log::endCapture();
    // Asked for twice, the missing name is logged once. With the two lines for broken that makes
    // three.
    EXPECT_EQ(engine::Log::countLine("No sound named 'nosuch'"), 1);
    EXPECT_EQ(engine::Log::captured().size(), 3u);  // the broken file, and its missing fallback
    AudioClips::reset();
    std::filesystem::remove_all(dir);
}

TEST(AudioDevice, FailingToOpenIsNotFatal) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the pointer getenv returned; afterwards old only tells
    // whether the variable was set at all.
    const std::string saved = old ? old : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        engine::Engine e;
        engine::Log::beginCapture();
        auto& audio = e.addSubsystem(std::make_unique<AudioSystem>());
        engine::Log::endCapture();
        EXPECT_FALSE(audio.deviceOpen());
        EXPECT_EQ(engine::Log::captured().size(), 1u);
        auto& s = GameObject::create("s")->addComponent<AudioSource>();
        s.setClip(tone(0.05f));
        s.Play();
        e.runSeconds(0.1f);
        EXPECT_FALSE(s.isPlaying());  // mixed into nothing, on time
    }
    if (old)
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");
}

TEST_F(AudioFixture, PlacedSoundsFadeWithDistanceAndPan) {
    GameObject* camera = GameObject::create("camera");
    camera->addComponent<engine::AudioListener>();
    source->setSpatialBlend(1.0f);
    source->setDistances(2.0f, 80.0f);
    struct Case {
        engine::Vec3 at;
        float gain, pan;
    };
    // Gain is the near distance over the actual one: 2 / 10 = 0.2 and 2 / 20 = 0.1, held at 1
    // inside 2 m and at 0 beyond 80 m. A sound straight to one side pans to 0.8, not to 1.
    const Case cases[] = {
        {{1, 0, 0}, 1.0f, 0.8f},      // inside the near distance: full level
        {{10, 0, 0}, 0.2f, 0.8f},     // to the right
        {{0, 0, -20}, 0.1f, 0.0f},    // behind: centred
        {{-200, 0, 0}, 0.0f, -0.8f},  // beyond the far distance: silent
    };
    for (const Case& c : cases) {
        object->transform().setPosition(c.at);
        const auto [gain, pan] = source->placement();
        EXPECT_NEAR(gain, c.gain, 1e-4f) << c.at.x << "," << c.at.z;
        EXPECT_NEAR(pan, c.pan, 1e-4f) << c.at.x << "," << c.at.z;
    }
    // What the mixer hears: a sound 10 m to the right is a fifth as loud, mostly in the right ear.
    object->transform().setPosition({10, 0, 0});
    source->PlayOneShot(tone(0.5f, 0.5f));
    e.runFrames(1);
    std::vector<float> out(2);
    audio->ownMixer().mix(out.data(), 1);
    // Right: 0.5 × 0.2 = 0.1. Left: the same times 1 - 0.8, which is 0.02.
    EXPECT_NEAR(out[1], 0.1f, 1e-4f);
    EXPECT_NEAR(out[0], 0.02f, 1e-4f);
    // At blend 0 the position no longer counts: still 10 m away, the source gets full gain and no
    // pan.
    source->setSpatialBlend(0.0f);
    EXPECT_EQ(source->placement(), (std::pair<float, float>{1.0f, 0.0f}));
}

TEST(AudioDevice, SilentRunsMakeNoSamples) {
    // No device (headless), and SDL's dummy driver (a device nobody hears): sounds start, play
    // out and end on time, but nothing is ever synthesised for them.
    const char* old = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = old ? old : "";
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (const bool openDevice : {false, true}) {
        AudioClips::reset();
        // Shared with the clip's maker function, so the counter lives as long as either of them
        // needs it.
        auto made = std::make_shared<int>(0);
        // The frame count is given up front so that a voice can be timed to its end without the
        // maker being called.
        AudioClips::add("counted", std::make_shared<const AudioClip>("counted", 44100, 1, 4410, [made] {
                            ++*made;
                            return std::vector<float>(4410, 0.2f);
                        }));
        engine::Engine e;
        auto& audio =
            e.addSubsystem(std::make_unique<AudioSystem>(engine::AudioSystemDef{.openDevice = openDevice}));
        auto& s = GameObject::create("s")->addComponent<AudioSource>();
        s.setClip("counted");
        s.Play();
        s.PlayOneShot("counted");
        s.PlayOneShot("engine_load");
        EXPECT_TRUE(s.isPlaying());
        e.runSeconds(0.2f);
        EXPECT_FALSE(audio.ownMixer().listening()) << "device " << openDevice;
        EXPECT_EQ(*made, 0) << "device " << openDevice;
        EXPECT_FALSE(AudioClips::get("engine_load")->ready()) << "device " << openDevice;
        // With a device its callback moves the voices on in its own time, so the end is checked
        // only when the frames do it.
        if (!openDevice) {
            EXPECT_EQ(s.voicesPlaying("counted"), 0);  // ended on the frame clock
        }
    }
    AudioClips::reset();
    if (old)
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");
}

TEST_F(AudioFixture, SourcesPlayThroughTheirBus) {
    // A scene file's "bus" field puts a source on the music bus; the player's music volume then
    // scales it and nothing else.
    source->setBus(engine::AudioBus::Music);
    // Left on its default bus, so the music volume must not touch it.
    auto& other = GameObject::create("other")->addComponent<AudioSource>();
    engine::AudioBuses::setVolume(engine::AudioBus::Music, 0.5f);
    source->PlayOneShot(tone(0.5f, 0.4f));
    other.PlayOneShot(tone(0.5f, 0.2f));
    std::vector<float> out(2);
    audio->ownMixer().mix(out.data(), 1);
    EXPECT_NEAR(out[0], 0.4f, 1e-6f);  // 0.4 × 0.5 + 0.2
    // Bus volumes are static and the fixture restores only the listener's, so they are reset here.
    engine::AudioBuses::reset();
}
