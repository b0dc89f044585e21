#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Signal.h"

namespace engine {
class AudioSource;
}

/// The scene's sounds: a music source (menu music, the level's radio) and an effects source
/// (clicks, horn, indicator ticks, door, scream), and in a level an ambience source (the city's
/// background loop, and the passengers' murmur as they board). Effects and ambience are skipped
/// while "sounds" is 1, the radio while "music" is 1; both settings are read at every call. The
/// music source plays through the music bus, the others through the effects bus, at the
/// player's volumes (applied when the scene starts).
class SoundManager final : public engine::Component {
public:
    static void describe(engine::Fields<SoundManager>& fields);

    /// Enables (true) or disables the effects source.
    void PauseSound(bool enabled);
    /// Enables (true) or disables the music source.
    void PauseMusic(bool enabled);
    /// Both sources, music first; the end of a level calls it with false.
    void pauseSounds(bool enabled);
    void ButtonClickSound();
    void HornSound();
    void HornSoundoff();
    void signalBlinkSounds();
    /// The next radio station; after the last one a silent press rewinds to the first.
    void RadioSounds();
    /// The door; the argument is not looked at.
    void BusDoorOpenSound(bool temp);
    /// The scream of a crash or a hit passenger, at 0.35 volume for 1 s, unless effects play.
    void BusHitSound();
    /// Effects volume back to 1 (called by name after a scream).
    void ResetVolume();
    /// A boarding passenger's murmur on the ambience source, unless one is still heard.
    void PassengerBoardSound();

    engine::AudioSource* source1 = nullptr;   // music
    engine::AudioSource* source2 = nullptr;   // effects
    engine::AudioSource* ambience = nullptr;  // the city around a level; none in the menus
    std::string buttonclick;                  // clip resource names
    std::string HornSoundclip;
    std::string screamSoundClip;
    std::string blinksound;
    std::vector<std::string> radiosounds;
    std::string busdoorOpen;
    std::string murmurclip;

    /// Index of the next radio clip (0 when the scene starts).
    [[nodiscard]] int radioIndex() const { return count_; }

private:
    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    [[nodiscard]] static bool effectsOff();
    [[nodiscard]] static bool musicOff();
    void playOnce(const std::string& clip);

    int count_ = 0;
    engine::Connection doorEvent_;
};
