#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/audio/AudioBuses.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Math.h"

namespace engine {

/// Plays sounds through the running AudioSystem: its own clip (play, stop, loop), and any
/// number of one-shots on top that neither replace nor stop that clip. Volume 0..1 and pitch
/// 0..3 apply to all of them at once, times the listener volume. A disabled source (or one on
/// an inactive object) plays nothing: disabling it silences it, and with playOnAwake it starts
/// its clip again whenever it is enabled. Sounds run in real time, unaffected by timeScale.
/// With spatialBlend above 0 the source is placed in the world: heard from the active
/// AudioListener, fainter with distance (full up to minDistance, then minDistance / d, fading
/// to silence at maxDistance, metres) and panned to its side.
class AudioSource final : public Component {
public:
    static void describe(Fields<AudioSource>& fields);
    ~AudioSource() override;

    /// The source's own clip by resource name (see AudioClips); an unknown name logs once and
    /// leaves no clip.
    void setClip(std::string name);
    void setClip(std::shared_ptr<const AudioClip> clip);
    [[nodiscard]] const std::shared_ptr<const AudioClip>& clip() const { return clip_; }

    /// Starts the clip from its beginning (replacing itself if playing). Nothing when disabled.
    void Play();
    /// Starts the clip `seconds` into it (wrapped for a loop), replacing itself if playing:
    /// loops that start together need not start in step. Nothing when disabled.
    void PlayFrom(float seconds);
    /// Ends the clip; one-shots play out.
    void Stop();
    /// Plays `clip` once over whatever plays, at `volumeScale` of the source's volume.
    void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1.0f);
    void PlayOneShot(std::string_view clipName, float volumeScale = 1.0f);
    /// The source's own clip is playing (one-shots do not count; see anyPlaying).
    [[nodiscard]] bool isPlaying() const;
    /// The clip or any one-shot is playing.
    [[nodiscard]] bool anyPlaying() const;
    /// How many of its voices (its own clip and one-shots) play the clip of that resource name.
    [[nodiscard]] int voicesPlaying(std::string_view clipName) const;

    [[nodiscard]] float volume() const { return volume_; }
    /// Clamped to 0..1; applies to what is playing at once.
    void setVolume(float v);
    [[nodiscard]] float pitch() const { return pitch_; }
    /// Clamped to 0..3; 1 is the clip's own speed and pitch.
    void setPitch(float p);
    [[nodiscard]] bool loop() const { return loop_; }
    /// Takes effect at the next Play.
    void setLoop(bool on) { loop_ = on; }
    void setPlayOnAwake(bool on) { playOnAwake_ = on; }
    /// 0 heard flat (menus, effects), 1 fully placed in the world; in between blends.
    void setSpatialBlend(float blend) { spatialBlend_ = math::clamp01(blend); }
    void setDistances(float minDistance, float maxDistance);
    [[nodiscard]] AudioBus bus() const { return bus_; }
    /// The bus it plays through, whose volume it follows (scene field "bus": "effects", the
    /// default, or "music"); applies to what is playing at once.
    void setBus(AudioBus bus);
    /// The distance gain (0..1) and balance (-1..1) the listener gives this source now.
    [[nodiscard]] std::pair<float, float> placement() const;

private:
    void onAwake() override;
    void onEnable() override;
    void onDisable() override;
    void onLateUpdate() override;
    /// The mixer's id for this source, registering it when needed; 0 when there is no mixer.
    [[nodiscard]] std::uint32_t source();
    void pushParams();
    void placeForStart(std::uint32_t id);

    std::string clipName_;
    std::shared_ptr<const AudioClip> clip_;
    bool loop_ = false;
    bool playOnAwake_ = true;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float spatialBlend_ = 0.0f;
    float minDistance_ = 2.0f;
    float maxDistance_ = 80.0f;
    AudioBus bus_ = AudioBus::Effects;
    std::uint32_t sourceId_ = 0;
    std::uint64_t mixerGeneration_ = 0;
};

}  // namespace engine
