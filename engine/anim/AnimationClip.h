#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/KeyframeTrack.h"

namespace engine {

class GameObject;

/// A named stretch of keyframed motion: a length in seconds, whether it loops, and the tracks
/// it moves. Clips of a ClipAnimation and states of an Animator are both AnimationClips.
/// Scene files write a clip's head as "NAME [LENGTH] [loop]" (the length defaults to the last
/// key of its tracks) and each track as "NAME BONE PROPERTY TIME:VALUE ..." (see KeyframeTrack).
class AnimationClip {
public:
    std::string name;
    float length = 0.0f;  // seconds, >= 0
    bool loop = false;
    std::vector<KeyframeTrack> tracks;

    /// Time in the clip for `elapsed` seconds since it began: wrapped for a loop, else clamped.
    [[nodiscard]] float clipTime(float elapsed) const;
    /// Applies every track at clip time `time` seconds.
    void apply(float time) const;

    /// Builds clips from head lines and track lines. A bad line logs one line naming `where`
    /// and is skipped; a track of an unknown clip too. Never throws.
    [[nodiscard]] static std::vector<AnimationClip> build(const std::vector<std::string>& heads,
                                                          const std::vector<std::string>& trackLines,
                                                          GameObject& owner,
                                                          const std::vector<GameObject*>& bones,
                                                          const std::string& where);
    /// The clip called `name` in `clips`, or null.
    [[nodiscard]] static const AnimationClip* find(const std::vector<AnimationClip>& clips,
                                                   std::string_view name);

private:
    bool lengthGiven_ = false;
};

}  // namespace engine
