/*
 * Turns the scene's text descriptions of clips and tracks into AnimationClip objects and plays one
 * of them at a time. Lookups by name go through indexOf(), which runs build() first, so the text
 * is parsed on first need and the result stays in clipData_. play() records the chosen clip's
 * index in playing_ and resets time_; step() then advances time_ and applies the clip until it
 * ends or stop() sets the index back to -1.
 */
#include "engine/anim/ClipAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

void ClipAnimation::describe(Fields<ClipAnimation>& fields) {
    fields.field("clips", &ClipAnimation::clips_)
        .field("tracks", &ClipAnimation::tracks_)
        .field("bones", &ClipAnimation::bones_)
        .field("defaultClip", &ClipAnimation::defaultClip_)
        .field("playAutomatically", &ClipAnimation::playAutomatically_)
        .field("unscaledTime", &ClipAnimation::unscaledTime_)
        .call("Play", &ClipAnimation::playCall)
        .call("PlayClip", &ClipAnimation::playNamed)
        .call("Stop", &ClipAnimation::stop);
}

std::string ClipAnimation::where() const { return "ClipAnimation " + gameObject().path(); }

// Const because queries such as hasClip() can be the first to need the clips, hence the mutable
// members. built_ is set before the work, so later calls return at once and changes to the text
// lists after that are not picked up.
void ClipAnimation::build() const {
    if (built_) return;
    built_ = true;
    clipData_ = AnimationClip::build(clips_, tracks_, gameObject(), bones_, where());
    if (!defaultClip_.empty() && !AnimationClip::find(clipData_, defaultClip_))
        Log::write(where() + ": default clip \"" + defaultClip_ + "\" is not one of its clips");
}

int ClipAnimation::indexOf(std::string_view name) const {
    build();
    for (size_t i = 0; i < clipData_.size(); ++i)
        if (clipData_[i].name == name) return static_cast<int>(i);
    return -1;
}

// A configured name is returned even if no clip bears it; play() and clipLength() then log the
// miss.
std::string ClipAnimation::defaultClip() const {
    build();
    if (!defaultClip_.empty()) return defaultClip_;
    return clipData_.empty() ? std::string() : clipData_.front().name;
}

bool ClipAnimation::hasClip(std::string_view name) const { return indexOf(name) >= 0; }

float ClipAnimation::clipLength(std::string_view name) const {
    const std::string chosen = name.empty() ? defaultClip() : std::string(name);
    const int i = indexOf(chosen);
    if (i < 0) {
        Log::write(where() + ": no clip \"" + chosen + "\"");
        return 0.0f;
    }
    return clipData_[static_cast<size_t>(i)].length;
}

bool ClipAnimation::play() {
    const std::string name = defaultClip();
    if (name.empty()) {
        Log::write(where() + ": no clip to play");
        return false;
    }
    return play(name);
}

bool ClipAnimation::play(std::string_view name) {
    const int i = indexOf(name);
    if (i < 0) {
        Log::write(where() + ": no clip \"" + std::string(name) + "\"");
        return false;
    }
    if (i == playing_) return true;  // already running: it runs on from where it is
    playing_ = i;
    time_ = 0.0f;
    // Shows the first pose at once instead of waiting for the next step().
    clipData_[static_cast<size_t>(i)].apply(0.0f);
    return true;
}

void ClipAnimation::stop() { playing_ = -1; }

// Needs no build(): playing_ is non-negative only after play() found that index in the built list.
bool ClipAnimation::isPlaying(std::string_view name) const {
    return playing_ >= 0 && clipData_[static_cast<size_t>(playing_)].name == name;
}

std::string ClipAnimation::playingClip() const {
    return playing_ >= 0 ? clipData_[static_cast<size_t>(playing_)].name : std::string();
}

void ClipAnimation::onEnable() {
    // Disabling does not clear playing_, so a clip interrupted that way carries on from time_ when
    // the component is enabled again, rather than restarting.
    if (playAutomatically_ && !isPlaying() && !defaultClip().empty()) (void)play();
}

void ClipAnimation::onUpdate() { step(unscaledTime_ ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void ClipAnimation::step(float dt) {
    if (playing_ < 0 || dt <= 0.0f) return;
    const AnimationClip& clip = clipData_[static_cast<size_t>(playing_)];
    time_ += dt;
    // The tolerance absorbs the rounding of summed frame times; a clip that ends shows its last key.
    const bool ended = !clip.loop && time_ + 1e-4f >= clip.length;
    // For a 1.5 s clip without loop, time_ = 1.49995 already counts as ended and applies exactly
    // 1.5, so an overshoot or a tiny shortfall gives the same last pose.
    clip.apply(ended ? clip.length : clip.clipTime(time_));
    if (ended) playing_ = -1;
}

}  // namespace engine
