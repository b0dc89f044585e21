#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

// The device's callback mixes on SDL's audio thread while the game starts, stops, moves and
// retunes sources on the main thread. Run under the thread sanitizer (scripts/test), a data race
// between the two is reported as a failure; under the other builds this checks that a real
// device (SDL's dummy driver) plays and stops cleanly.
TEST(AudioDeviceThread, TheCallbackMixesWhileTheGameChangesItsSources) {
    engine::Engine e;
    auto& audio =
        e.addSubsystem(std::make_unique<engine::AudioSystem>(engine::AudioSystemDef{.bufferFrames = 256}));
    if (!audio.deviceOpen()) GTEST_SKIP() << "no audio device (SDL_AUDIODRIVER=dummy opens one)";
    const auto clip =
        std::make_shared<const engine::AudioClip>("tone", 44100, 1, std::vector<float>(4410, 0.2f));
    std::vector<engine::AudioSource*> sources;
    for (int i = 0; i < 8; ++i) {
        auto& s = engine::GameObject::create("source")->addComponent<engine::AudioSource>();
        s.setClip(clip);
        s.setLoop(i % 2 == 0);
        sources.push_back(&s);
    }
    for (int frame = 0; frame < 300; ++frame) {
        engine::AudioSource& s = *sources[static_cast<size_t>(frame) % sources.size()];
        if (frame % 3 == 0) s.Play();
        if (frame % 7 == 0) s.Stop();
        s.setVolume(static_cast<float>(frame % 10) / 10.0f);
        s.setPitch(0.5f + static_cast<float>(frame % 5) * 0.25f);
        s.transform().setPosition({static_cast<float>(frame % 20), 0, 0});
        engine::AudioListener::setVolume(frame % 50 < 25 ? 1.0f : 0.5f);
        e.runFrames(1);
    }
    engine::AudioListener::setVolume(1.0f);
}
