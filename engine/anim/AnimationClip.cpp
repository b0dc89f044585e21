/*
 * Turns the animation lines of a scene file into clips and poses objects from them. Building goes
 * in three passes: heads first, because tracks find their clip by name, then tracks, then the
 * lengths that no head gave, which need the finished tracks. For playback, a caller maps elapsed
 * seconds through clipTime and passes the result to apply.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationText.h"
#include "engine/core/Log.h"

namespace engine {

float AnimationClip::clipTime(float elapsed) const {
    // An empty clip has to leave here, since fmod by a length of 0 gives NaN.
    if (length <= 0.0f) return 0.0f;
    // With length 1.2, an elapsed 3.0 gives 0.6. Exactly 1.2 gives 0, so a loop starts over
    // instead of showing its end time.
    if (loop) return std::fmod(std::max(0.0f, elapsed), length);
    return std::clamp(elapsed, 0.0f, length);
}

void AnimationClip::apply(float time) const {
    for (const KeyframeTrack& t : tracks) t.apply(time);
}

const AnimationClip* AnimationClip::find(const std::vector<AnimationClip>& clips, std::string_view name) {
    for (const AnimationClip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

std::vector<AnimationClip> AnimationClip::build(const std::vector<std::string>& heads,
                                                const std::vector<std::string>& trackLines, GameObject& owner,
                                                const std::vector<GameObject*>& bones,
                                                const std::string& where) {
    std::vector<AnimationClip> clips;
    for (const std::string& line : heads) {
        const std::vector<std::string_view> w = animtext::split(line);
        AnimationClip clip;
        bool ok = !w.empty() && w.size() <= 3;
        if (ok) clip.name = std::string(w[0]);
        // The words after the name may come in either order, so "walk loop 1.2" works too. A
        // second number finds lengthGiven_ set and spoils the line.
        for (size_t i = 1; ok && i < w.size(); ++i) {
            if (w[i] == "loop") {
                clip.loop = true;
            } else if (auto len = animtext::number(w[i]); len && *len >= 0.0f && !clip.lengthGiven_) {
                clip.length = *len;
                clip.lengthGiven_ = true;
            } else {
                ok = false;
            }
        }
        if (ok && find(clips, clip.name)) {
            Log::write(where + ": \"" + clip.name + "\" is declared twice; the first one stays");
            continue;
        }
        if (!ok) {
            Log::write(where + ": \"" + line + "\" is not NAME [LENGTH] [loop]; ignored");
            continue;
        }
        clips.push_back(std::move(clip));
    }
    for (const std::string& line : trackLines) {
        const std::vector<std::string_view> w = animtext::split(line);
        // The pointer into clips stays valid because this pass adds no clips.
        AnimationClip* clip = nullptr;
        if (!w.empty())
            for (AnimationClip& c : clips)
                if (c.name == w[0]) clip = &c;
        if (!clip) {
            Log::write(where + ": track \"" + line + "\" names no declared clip or state; ignored");
            continue;
        }
        std::string error;
        // The words are views into line, so subtracting the data pointers gives an offset in it.
        // For "  open 0 position" that is 2 + 4 = 6, and the track parser gets the text from there
        // on.
        const size_t afterName = static_cast<size_t>(w[0].data() - line.data()) + w[0].size();
        std::optional<KeyframeTrack> track =
            KeyframeTrack::parse(std::string_view(line).substr(afterName), owner, bones, error);
        if (!track) {
            Log::write(where + ": track \"" + line + "\": " + error + "; ignored");
            continue;
        }
        clip->tracks.push_back(std::move(*track));
    }
    for (AnimationClip& c : clips) {
        // A written length of 0 is kept even if the tracks have later keys, which is why a flag is
        // tested and not length == 0.
        if (c.lengthGiven_) continue;
        for (const KeyframeTrack& t : c.tracks) c.length = std::max(c.length, t.endTime());
    }
    return clips;
}

}  // namespace engine
