/*
 * Routes the scene's sounds to three sources, each of which may be null, so each method tests the
 * pointer it needs. Play methods read the saved switches first, so a changed setting takes effect
 * at the next call without a restart. Clicks, ticks, the door and the scream are one-shots on
 * source2, while the horn uses that source's own clip. The door sound is driven by GameControl's
 * event, connected only while the component is enabled.
 */
#include "game/menus/SoundManager.h"

#include <string>

#include "engine/audio/AudioBuses.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "game/driving/GameControl.h"
#include "game/menus/VolumeSettings.h"
#include "game/saved/PrefKeys.h"

void SoundManager::describe(engine::Fields<SoundManager>& fields) {
    using engine::ResourceKind;
    // BusHitSound also refers to ResetVolume by its string name, so a rename has to change both
    // places.
    fields.field("source1", &SoundManager::source1)
        .field("source2", &SoundManager::source2)
        .field("ambience", &SoundManager::ambience)
        .resource("buttonclick", &SoundManager::buttonclick, ResourceKind::AudioClip)
        .resource("HornSoundclip", &SoundManager::HornSoundclip, ResourceKind::AudioClip)
        .resource("screamSoundClip", &SoundManager::screamSoundClip, ResourceKind::AudioClip)
        .resource("blinksound", &SoundManager::blinksound, ResourceKind::AudioClip)
        .resources("radiosounds", &SoundManager::radiosounds, ResourceKind::AudioClip)
        .resource("busdoorOpen", &SoundManager::busdoorOpen, ResourceKind::AudioClip)
        .resource("murmurclip", &SoundManager::murmurclip, ResourceKind::AudioClip)
        .call("PauseSound", &SoundManager::PauseSound)
        .call("PauseMusic", &SoundManager::PauseMusic)
        .call("pauseSounds", &SoundManager::pauseSounds)
        .call("ButtonClickSound", &SoundManager::ButtonClickSound)
        .call("HornSound", &SoundManager::HornSound)
        .call("HornSoundoff", &SoundManager::HornSoundoff)
        .call("signalBlinkSounds", &SoundManager::signalBlinkSounds)
        .call("RadioSounds", &SoundManager::RadioSounds)
        .call("BusDoorOpenSound", &SoundManager::BusDoorOpenSound)
        .call("BusHitSound", &SoundManager::BusHitSound)
        .call("ResetVolume", &SoundManager::ResetVolume)
        .call("PassengerBoardSound", &SoundManager::PassengerBoardSound);
}

// The stored flag is inverted: 1 means off, and any other value leaves the sounds on.
bool SoundManager::effectsOff() { return PrefKeys::sounds.get() == 1; }
bool SoundManager::musicOff() { return PrefKeys::music.get() == 1; }

// The lambda captures this, so the connection is kept and dropped again in onDisable.
void SoundManager::onEnable() {
    doorEvent_ = GameControl::BusDoorEvent.connect([this](bool open) { BusDoorOpenSound(open); });
}

void SoundManager::onDisable() { doorEvent_.disconnect(); }

void SoundManager::onStart() {
    engine::log("sounds in soundmanager : " + std::to_string(PrefKeys::sounds.get()));
    engine::log("music in soundmanager : " + std::to_string(PrefKeys::music.get()));
    engine::AudioListener::setVolume(1.0f);
    VolumeSettings::apply();
    if (source1) source1->setBus(engine::AudioBus::Music);
    // These two lines only switch sources off; a source the scene has disabled stays disabled
    // whatever the settings say.
    if (effectsOff()) PauseSound(false);
    if (musicOff() && source1) source1->setEnabled(false);
}

// The ambience follows source2, so turning effects off also silences the city.
void SoundManager::PauseSound(bool enabled) {
    if (source2) source2->setEnabled(enabled);
    if (ambience) ambience->setEnabled(enabled);
}

void SoundManager::PauseMusic(bool enabled) {
    if (source1) source1->setEnabled(enabled);
}

void SoundManager::pauseSounds(bool enabled) {
    PauseMusic(enabled);
    PauseSound(enabled);
}

void SoundManager::playOnce(const std::string& clip) {
    if (source2) source2->PlayOneShot(clip);
}

void SoundManager::ButtonClickSound() {
    if (!effectsOff()) playOnce(buttonclick);
}

void SoundManager::HornSound() {
    if (effectsOff() || !source2) return;
    // The horn is the source's clip rather than a one-shot, so HornSoundoff can end it with
    // Stop().
    source2->setClip(HornSoundclip);
    source2->Play();
}

void SoundManager::HornSoundoff() {
    if (effectsOff() || !source2) return;
    source2->setClip(HornSoundclip);
    source2->Stop();
}

void SoundManager::signalBlinkSounds() {
    if (!effectsOff()) playOnce(blinksound);
}

// With three clips, presses play 0, 1 and 2; the fourth only sets the index to 0 and leaves
// source1 alone, and the fifth plays 0.
void SoundManager::RadioSounds() {
    if (musicOff()) return;
    if (count_ < static_cast<int>(radiosounds.size())) {
        if (source1) {
            source1->setClip(radiosounds[static_cast<size_t>(count_)]);
            source1->Play();
        }
        ++count_;
    } else {
        count_ = 0;
    }
}

void SoundManager::BusDoorOpenSound(bool /*temp*/) {
    if (!effectsOff()) playOnce(busdoorOpen);
}

void SoundManager::BusHitSound() {
    if (effectsOff() || !source2 || source2->anyPlaying()) return;
    // A reset still pending from an earlier scream would raise the volume too soon: screams at 0 s
    // and 0.7 s would reset at 1.0 s instead of 1.7 s.
    cancelInvoke("ResetVolume");
    source2->setVolume(0.35f);
    source2->PlayOneShot(screamSoundClip);
    invoke("ResetVolume", 1.0f);
}

void SoundManager::PassengerBoardSound() {
    // Several passengers boarding together give one murmur, not a stack of them.
    if (effectsOff() || !ambience || murmurclip.empty() || ambience->voicesPlaying(murmurclip) > 0) return;
    ambience->PlayOneShot(murmurclip, 0.8f);
}

void SoundManager::ResetVolume() {
    if (source2) source2->setVolume(1.0f);
}
