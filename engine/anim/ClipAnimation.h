#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

namespace engine {

/// Named keyframed clips played one at a time (a walk cycle, a money effect, a screen fade).
/// Scene data, in the forms AnimationClip and KeyframeTrack describe:
///   "clips":  ["Move_Walk225 1.0 loop", "fade 1.5"]
///   "tracks": ["fade 0 Image.color 0:0,0,0,0 0.75:0,0,0,1 1.5:0,0,0,0"]
///   "bones":  [object, ...]
/// `defaultClip` names the clip play() plays (the first clip when empty); with
/// `playAutomatically` it starts whenever the component is enabled. Playing the clip that is
/// already running lets it run on from where it is; playing another stops the running one and
/// starts the new one from its beginning. A clip without loop stops after its length, leaving
/// its last pose. Game time (frozen while timeScale is 0) unless `unscaledTime`.
class ClipAnimation final : public Component {
public:
    static void describe(Fields<ClipAnimation>& fields);

    /// Plays the default clip; false (one log line) when there is none.
    bool play();
    /// Plays clip `name`; false (one log line) for an unknown name.
    bool play(std::string_view name);
    /// Stops whatever plays, leaving the pose where it is.
    void stop();
    /// Some clip is running.
    [[nodiscard]] bool isPlaying() const { return playing_ >= 0; }
    /// Clip `name` is the one running.
    [[nodiscard]] bool isPlaying(std::string_view name) const;
    /// The running clip's name ("" when none).
    [[nodiscard]] std::string playingClip() const;
    /// Seconds since the running clip started (not wrapped).
    [[nodiscard]] float time() const { return time_; }

    /// Name of the default clip ("" when there are no clips).
    [[nodiscard]] std::string defaultClip() const;
    /// Length in seconds of clip `name`, or of the default clip for an empty name; 0 (one log
    /// line) for an unknown one.
    [[nodiscard]] float clipLength(std::string_view name = {}) const;
    [[nodiscard]] bool hasClip(std::string_view name) const;

    /// Advances the running clip by `dt` seconds. The engine calls it every frame; tests and
    /// tools may call it directly.
    void step(float dt);

private:
    void onEnable() override;
    void onUpdate() override;
    void build() const;  // once, on first need
    [[nodiscard]] int indexOf(std::string_view name) const;
    [[nodiscard]] std::string where() const;
    void playCall() { (void)play(); }
    void playNamed(std::string name) { (void)play(name); }

    std::vector<std::string> clips_;
    std::vector<std::string> tracks_;
    std::vector<GameObject*> bones_;
    std::string defaultClip_;
    bool playAutomatically_ = true;
    bool unscaledTime_ = false;

    mutable bool built_ = false;
    mutable std::vector<AnimationClip> clipData_;
    int playing_ = -1;
    float time_ = 0.0f;
};

}  // namespace engine
