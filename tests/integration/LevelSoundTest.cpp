// The level's sound as a player hears it: the shipped level driven with keys pushed into the
// real window's queue, its mix made offline from the running mixer. The player's volumes act on
// the buses they name, at once; the pause silences everything and resuming brings it back.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/GameRuntime.h"
#include "engine/audio/AudioBuses.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Limiter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene_io/SceneLoader.h"
#include "engine/ui/UiSystem.h"
#include "engine/vehicle/VehicleController.h"
#include "game/menus/ModeSelection.h"
#include "game/menus/VolumeSettings.h"
#include "game/saved/PrefKeys.h"
#include "tests/integration/HiddenWindowGame.h"
#include "tests/support/TempFolder.h"

using engine::GameObject;

namespace {

constexpr int kLevel = 5;
const std::string kDialogs = "Hud/Canvas/Dialogs/";

struct Mix {
    float rms = 0, peak = 0;
};

class LevelSound : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::openInMemory();
        engine::Log::setStdout(false);
        engine::Random::seed(3);
        ModeSelection::FreeMoode = false;
        ASSERT_TRUE(test::startHiddenWindowGame(eng, data.path()));
        // No device: the test is the listener, and takes the mix from the mixer itself.
        engine::AudioSystem::mixer()->setListening(true);
    }
    void TearDown() override {
        app::disassembleRuntime();
        engine::Prefs::close();
        engine::Input::reset();
        engine::Time::setTimeScale(1.0f);
        engine::AudioListener::setVolume(1.0f);
        engine::AudioBuses::reset();
    }

    static void key(SDL_Keycode sym, bool down) { test::pushKey(sym, down); }
    void tap(SDL_Keycode sym) {
        key(sym, true);
        eng.runFrames(1);
        key(sym, false);
        eng.runFrames(1);
    }
    static bool shown(const std::string& path) {
        GameObject* o = GameObject::find(path);
        return o && o->activeInHierarchy();
    }
    void waitUntilShown(const std::string& path) {
        for (int f = 0; f < 1500 && !shown(path); ++f) eng.runFrames(1);
        ASSERT_TRUE(shown(path)) << path;
    }
    // A quarter of a second of the level's sound, after one buffer in which changes glide.
    static Mix listen() {
        std::vector<float> out(2 * 512);
        engine::AudioSystem::mixer()->mix(out.data(), 512);
        Mix m;
        double energy = 0;
        const int buffers = 22;
        for (int b = 0; b < buffers; ++b) {
            engine::AudioSystem::mixer()->mix(out.data(), 512);
            for (float v : out) {
                energy += static_cast<double>(v) * v;
                m.peak = std::max(m.peak, std::fabs(v));
            }
        }
        m.rms = static_cast<float>(std::sqrt(energy / (buffers * 1024.0)));
        return m;
    }

    test::TempFolder data;
    engine::Engine eng;
};

}  // namespace

TEST_F(LevelSound, VolumesActOnTheirBusAtOnceAndThePauseSilencesTheLevel) {
    using V = VolumeSettings::Volume;
    PrefKeys::levelno.set(1);
    PrefKeys::vehicle.set(0);
    PrefKeys::opt_volume_master.set(0.8f);
    PrefKeys::opt_volume_effects.set(0.9f);
    ASSERT_TRUE(eng.loadSceneNow(kLevel));
    eng.runFrames(1);
    EXPECT_EQ(engine::AudioBuses::master(), 0.8f);  // the stored volumes, applied as it starts
    EXPECT_EQ(engine::AudioBuses::volume(engine::AudioBus::Effects), 0.9f);
    GameObject* city = GameObject::find("SoundManager/Ambience");
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(city->getComponent<engine::AudioSource>()->voicesPlaying("city"), 1);
    waitUntilShown(kDialogs + "Objective/Box/Ok");
    tap(SDLK_RETURN);
    waitUntilShown(kDialogs + "ControlChoice/Box/Buttons");
    tap(SDLK_3);
    auto* vehicle = GameObject::findWithTag("Player")->getComponent<engine::VehicleController>();
    key(SDLK_w, true);
    for (int f = 0; f < 1500 && vehicle->speedKmh() < 20.0f; ++f) eng.runFrames(1);
    ASSERT_GE(vehicle->speedKmh(), 20.0f);

    // The city and the engine, within range.
    const Mix driving = listen();
    EXPECT_GT(driving.rms, 0.01f);
    EXPECT_LE(driving.peak, engine::Limiter::kThreshold + 1e-6f);
    // Nothing of the level is music: the music volume leaves it alone; the effects volume does not.
    VolumeSettings::set(V::Music, 0.0f);
    EXPECT_NEAR(listen().rms, driving.rms, 0.35f * driving.rms);
    VolumeSettings::set(V::Effects, 0.0f);
    EXPECT_EQ(listen().peak, 0.0f);
    VolumeSettings::set(V::Effects, 0.9f);
    EXPECT_GT(listen().rms, 0.5f * driving.rms);
    key(SDLK_w, false);

    tap(SDLK_ESCAPE);  // the back key pauses: not a sound
    ASSERT_TRUE(shown(kDialogs + "Pause"));
    EXPECT_EQ(listen().peak, 0.0f);
    waitUntilShown(kDialogs + "Pause/Box/Resume");
    for (int f = 0; f < 600 && shown("AdOverlay/FullScreenAd"); ++f) eng.runFrames(1);
    tap(SDLK_RETURN);
    ASSERT_FALSE(shown(kDialogs + "Pause"));
    EXPECT_GT(listen().rms, 0.01f);
    EXPECT_EQ(PrefKeys::opt_volume_music.get(), 0.0f);  // written through
}
