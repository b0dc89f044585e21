#include "engine/vehicle/EngineNote.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

void EngineNote::describe(Fields<EngineNote>& f) {
    f.field("idlePitch", &EngineNote::idlePitch)
        .field("topPitch", &EngineNote::topPitch)
        .field("topSpeed", &EngineNote::topSpeed)
        .field("idleVolume", &EngineNote::idleVolume);
}

void EngineNote::onStart() {
    source_ = getComponent<AudioSource>();
    last_ = transform().position();
    if (!source_) return;
    fullVolume_ = source_->volume();
    if (source_->isPlaying() && source_->clip()) {
        // Where in the loop this car starts: from where it stands, the same every run.
        const float h = std::sin(last_.x * 12.9898f + last_.z * 78.233f) * 43758.547f;
        source_->PlayFrom((h - std::floor(h)) * source_->clip()->length());
    }
}

void EngineNote::onUpdate() {
    const Vec3 now = transform().position();
    const float dt = Time::deltaTime();
    if (dt <= 0.0f) return;  // paused: the note holds
    const float moved = (now - last_).length() / dt;
    last_ = now;
    speed_ += (moved - speed_) * (1.0f - std::exp(-dt / 0.3f));
    if (!source_) return;
    const float revs = math::clamp01(speed_ / std::max(topSpeed, 0.1f));
    // Only a change the ear could tell is passed on: the mixer is told a few times a second.
    if (std::fabs(revs - heard_) < 0.01f) return;
    heard_ = revs;
    source_->setPitch(idlePitch + (topPitch - idlePitch) * revs);
    source_->setVolume(fullVolume_ * (idleVolume + (1.0f - idleVolume) * revs));
}

}  // namespace engine
