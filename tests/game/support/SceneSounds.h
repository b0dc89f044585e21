#pragma once

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/menus/SoundManager.h"

namespace gametest {

/// A level's sound manager as the scenes wire it: a music and an effects source on a
/// frame-clocked mixer, with the built-in clips. Effects and music follow "sounds" and "music"
/// as they stand when the next frame starts it.
struct SceneSounds {
    explicit SceneSounds(engine::Engine& engine)
        : audio(engine.addSubsystem(
              std::make_unique<engine::AudioSystem>(engine::AudioSystemDef{.openDevice = false}))),
          music(engine::GameObject::create("Music")->addComponent<engine::AudioSource>()),
          effects(engine::GameObject::create("Effects")->addComponent<engine::AudioSource>()),
          manager(engine::GameObject::create("SoundManager")->addComponent<SoundManager>()) {
        manager.source1 = &music;
        manager.source2 = &effects;
        manager.buttonclick = "click";
        manager.HornSoundclip = "horn";
        manager.screamSoundClip = "scream";
        manager.blinksound = "indicator";
        manager.busdoorOpen = "door";
        manager.radiosounds = {"radio1", "radio2", "radio3"};
    }

    engine::AudioSystem& audio;
    engine::AudioSource& music;
    engine::AudioSource& effects;
    SoundManager& manager;
};

}  // namespace gametest
