/*
 * Connects a component to a source inside the current Mixer, which does the actual playing. The
 * component keeps its own volume, pitch, bus and clip, and source() registers it with the mixer on
 * demand, so settings survive when there is no mixer or the mixer is replaced. An id counts only
 * together with the generation that issued it, and calls that reuse an existing id compare
 * generations first. Playing goes through source(), then placeForStart(), then the mixer;
 * onLateUpdate() keeps the placement current afterwards.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"

namespace engine {

void AudioSource::describe(Fields<AudioSource>& f) {
    f.resource("clip", &AudioSource::clipName_, ResourceKind::AudioClip)
        .field("loop", &AudioSource::loop_)
        .field("playOnAwake", &AudioSource::playOnAwake_)
        .field("volume", &AudioSource::volume_)
        .field("pitch", &AudioSource::pitch_)
        .field("spatialBlend", &AudioSource::spatialBlend_)
        .field("minDistance", &AudioSource::minDistance_)
        .field("maxDistance", &AudioSource::maxDistance_)
        .enumField("bus", &AudioSource::bus_, {"effects", "music"})
        .call("Play", &AudioSource::Play)
        .call("Stop", &AudioSource::Stop);
}

AudioSource::~AudioSource() {
    // An id from an earlier generation must not be passed on, since it does not refer to this
    // component's source in the present mixer.
    if (Mixer* m = AudioSystem::mixer(); m && sourceId_ != 0 && mixerGeneration_ == AudioSystem::generation())
        m->removeSource(sourceId_);
}

// Returns 0 when there is no mixer, which callers treat as "do nothing". A newly issued id gets
// the stored volume, pitch and bus straight away, because the new mixer source knows none of them.
std::uint32_t AudioSource::source() {
    Mixer* m = AudioSystem::mixer();
    if (!m) return 0;
    if (sourceId_ == 0 || mixerGeneration_ != AudioSystem::generation()) {
        sourceId_ = m->addSource();
        mixerGeneration_ = AudioSystem::generation();
        m->setSource(sourceId_, volume_, pitch_);
        m->setBus(sourceId_, bus_);
    }
    return sourceId_;
}

void AudioSource::pushParams() {
    if (const std::uint32_t id = source()) {
        AudioSystem::mixer()->setSource(id, volume_, pitch_);
        const auto [gain, pan] = placement();
        AudioSystem::mixer()->setPlacement(id, gain, pan);
    }
}

// Keeps 0.01 <= minimum <= maximum, whatever is passed.
void AudioSource::setDistances(float minDistance, float maxDistance) {
    minDistance_ = std::max(minDistance, 0.01f);
    maxDistance_ = std::max(maxDistance, minDistance_);
}

// Returns gain and pan for the mixer. A flat source, or a scene without a listener, gets full gain
// and centre pan.
std::pair<float, float> AudioSource::placement() const {
    const AudioListener* listener = AudioListener::active();
    if (spatialBlend_ <= 0.0f || !listener) return {1.0f, 0.0f};
    const Transform& ears = listener->transform();
    const Vec3 offset = transform().position() - ears.position();
    const float d = offset.length();
    // Repeats the limits of setDistances(), because values loaded from scene data go straight into
    // the fields. The lower bound also keeps the division below away from zero.
    const float minD = std::max(minDistance_, 0.01f);
    const float maxD = std::max(maxDistance_, minD);
    float gain = d <= minD ? 1.0f : minD / d;
    // The last fifth of the range fades to nothing, so that sounds leave without a step.
    const float fadeStart = minD + (maxD - minD) * 0.8f;
    // With distances 1 and 11 the fade starts at 9: at 2 the gain is 0.5, and at 10 it is 0.1
    // times 0.5, so 0.05. When both distances are equal the fade branch cannot be reached, so it
    // does not divide by zero.
    if (d >= maxD)
        gain = 0.0f;
    else if (d > fadeStart)
        gain *= (maxD - d) / (maxD - fadeStart);
    // Positive towards the listener's right. At practically zero distance there is no direction,
    // so the sound stays in the centre.
    const float side = d > 1e-4f ? dot(offset / d, ears.right()) : 0.0f;
    const float blend = math::clamp01(spatialBlend_);
    // The blend mixes between flat and placed: a gain of 0.05 at blend 0.5 becomes 0.525. The
    // factor 0.8 keeps a sound directly to one side from being panned fully to it.
    return {1.0f + (gain - 1.0f) * blend, std::clamp(side * 0.8f * blend, -1.0f, 1.0f)};
}

// A sound starts where its source is now, whether or not the late updates place it.
void AudioSource::placeForStart(std::uint32_t id) {
    if (spatialBlend_ <= 0.0f) return;
    const auto [gain, pan] = placement();
    AudioSystem::mixer()->setPlacement(id, gain, pan);
}

void AudioSource::onLateUpdate() {
    if (spatialBlend_ <= 0.0f || sourceId_ == 0) return;
    // Nobody hears a mixer that is not listening (headless, the dummy driver): where a sound
    // sits changes nothing there, and a mixer that starts to listen gets it at the next frame.
    if (const Mixer* m = AudioSystem::mixer(); !m || !m->listening()) return;
    pushParams();
}

void AudioSource::onAwake() {
    // Scene data bypasses setVolume() and setPitch(), so their limits are applied here.
    volume_ = std::clamp(volume_, 0.0f, 1.0f);
    pitch_ = std::clamp(pitch_, 0.0f, 3.0f);
    // A clip already set from code wins over the name.
    if (!clip_ && !clipName_.empty()) clip_ = AudioClips::get(clipName_);
    pushParams();
}

void AudioSource::onEnable() {
    // Relies on clip_ being resolved already, by onAwake() or setClip(); a name alone starts
    // nothing.
    if (playOnAwake_ && clip_) Play();
}

// The id is kept, so enabling the component again reuses the same mixer source.
void AudioSource::onDisable() {
    if (Mixer* m = AudioSystem::mixer(); m && sourceId_ != 0 && mixerGeneration_ == AudioSystem::generation())
        m->stopAll(sourceId_);
}

// Does not tell the mixer: the new clip is handed over at the next Play() or PlayFrom(). An empty
// name clears the clip.
void AudioSource::setClip(std::string name) {
    clipName_ = std::move(name);
    clip_ = clipName_.empty() ? nullptr : AudioClips::get(clipName_);
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
    // The name must be read before the pointer is moved from on the next line.
    clipName_ = clip ? clip->name() : std::string();
    clip_ = std::move(clip);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) return;
    if (const std::uint32_t id = source()) {
        // Placement goes to the mixer before the play call, so the sound does not begin with an
        // outdated gain or pan.
        placeForStart(id);
        AudioSystem::mixer()->play(id, clip_, loop_);
    }
}

void AudioSource::PlayFrom(float seconds) {
    if (!isActiveAndEnabled() || !clip_) return;
    if (const std::uint32_t id = source()) {
        placeForStart(id);
        // The mixer takes the start position in frames of the clip: 0.5 s at 44100 Hz is frame
        // 22050. Unlike Play(), this reads clip_ itself, hence the null check above.
        AudioSystem::mixer()->play(id, clip_, loop_, static_cast<double>(seconds) * clip_->sampleRate());
    }
}

void AudioSource::Stop() {
    if (Mixer* m = AudioSystem::mixer(); m && sourceId_ != 0 && mixerGeneration_ == AudioSystem::generation())
        m->stop(sourceId_);
}

// Leaves clip_ and loop_ alone, so a one-shot does not change what Play() starts next.
void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale) {
    if (!isActiveAndEnabled() || !clip) return;
    if (const std::uint32_t id = source()) {
        placeForStart(id);
        AudioSystem::mixer()->playOneShot(id, clip, volumeScale);
    }
}

void AudioSource::PlayOneShot(std::string_view clipName, float volumeScale) {
    PlayOneShot(AudioClips::get(clipName), volumeScale);
}

bool AudioSource::isPlaying() const {
    Mixer* m = AudioSystem::mixer();
    return m && sourceId_ != 0 && mixerGeneration_ == AudioSystem::generation() && m->isPlaying(sourceId_);
}

// Counts the source's voices in the mixer, whereas isPlaying() asks the mixer's own isPlaying().
bool AudioSource::anyPlaying() const {
    Mixer* m = AudioSystem::mixer();
    return m && sourceId_ != 0 && mixerGeneration_ == AudioSystem::generation() &&
           m->voiceCount(sourceId_) > 0;
}

int AudioSource::voicesPlaying(std::string_view clipName) const {
    Mixer* m = AudioSystem::mixer();
    if (!m || sourceId_ == 0 || mixerGeneration_ != AudioSystem::generation()) return 0;
    // Goes through the clip library, so a name not seen before may be loaded here, or logged as
    // missing.
    const auto clip = AudioClips::get(clipName);
    return clip ? m->voiceCount(sourceId_, *clip) : 0;
}

// Reaches the mixer at once, registering the source if it has no current id.
void AudioSource::setVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    pushParams();
}

// Does not register a source just for this: bus_ is remembered, and source() passes it on when it
// issues an id.
void AudioSource::setBus(AudioBus bus) {
    bus_ = bus;
    if (Mixer* m = AudioSystem::mixer(); m && sourceId_ != 0 && mixerGeneration_ == AudioSystem::generation())
        m->setBus(sourceId_, bus_);
}

void AudioSource::setPitch(float p) {
    pitch_ = std::clamp(p, 0.0f, 3.0f);
    pushParams();
}

}  // namespace engine
