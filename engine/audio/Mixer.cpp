/*
 * Keeps the list of sounding voices and turns it into one limited stereo buffer per call. Control
 * calls edit sources_ and voices_ under mutex_, and mix() or advance() walks the same two
 * containers under the same lock. Starting a sound appends a voice; stopping one only sets its
 * fade counter, and the voice leaves the list at the end of the mix() or advance() call that runs
 * the counter down. A voice remembers the gains and step it last reached, which lets each buffer
 * continue smoothly from the one before.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"

namespace engine {

// The limiter takes sampleRate_, not the argument, so it sees the 44100 fallback too. This relies
// on sampleRate_ being declared before limiter_.
Mixer::Mixer(int sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : 44100), limiter_(sampleRate_) {}

Mixer::SourceId Mixer::addSource() {
    std::lock_guard lock(mutex_);
    // Ids count up from 1 and removal does not free them for reuse, so a call with a removed id
    // finds nothing and has no effect.
    const SourceId id = nextId_++;
    sources_[id] = Source{};
    return id;
}

void Mixer::removeSource(SourceId id) {
    std::lock_guard lock(mutex_);
    sources_.erase(id);
    // These voices go at once, without a fade: the volume and pan needed to mix them went with the
    // source.
    std::erase_if(voices_, [&](const Voice& v) { return v.source == id; });
}

void Mixer::setSource(SourceId id, float volume, float pitch) {
    std::lock_guard lock(mutex_);
    auto it = sources_.find(id);
    if (it == sources_.end()) return;
    it->second.volume = std::clamp(volume, 0.0f, 1.0f);
    it->second.pitch = std::clamp(pitch, 0.0f, 3.0f);
}

void Mixer::setPlacement(SourceId id, float gain, float pan) {
    std::lock_guard lock(mutex_);
    auto it = sources_.find(id);
    if (it == sources_.end()) return;
    it->second.gain = std::clamp(gain, 0.0f, 1.0f);
    it->second.pan = std::clamp(pan, -1.0f, 1.0f);
}

void Mixer::setBus(SourceId id, AudioBus bus) {
    std::lock_guard lock(mutex_);
    auto it = sources_.find(id);
    if (it != sources_.end()) it->second.bus = bus;
}

void Mixer::prepareToPlay(const std::shared_ptr<const AudioClip>& clip, bool oneShot) {
    if (!clip || !listening_ || clip->ready()) return;
    // With background work on, a 0.5 s one-shot is still made right here on the calling thread,
    // while a 0.6 s one, or any clip started by play(), goes to the worker.
    if (background_ && !(oneShot && clip->length() <= kShortClipSeconds))
        preparer_.request(clip);
    else
        clip->prepare();
}

// The caller must already hold mutex_, which is not recursive. Voices already fading are passed
// over, since resetting their counter would make them jump back to full level.
void Mixer::fadeOut(SourceId id, bool oneShotsToo) {
    for (Voice& v : voices_)
        if (v.source == id && (oneShotsToo || !v.oneShot) && v.fadeLeft < 0) v.fadeLeft = kFadeFrames;
}

void Mixer::play(SourceId id, std::shared_ptr<const AudioClip> clip, bool loop, double startFrame) {
    // Made before the lock: making a clip takes milliseconds the audio thread must not wait.
    prepareToPlay(clip, false);
    std::lock_guard lock(mutex_);
    // This comes before the checks below, so a null or empty clip still ends the current voice.
    // With a valid clip the old voice fades out while the new one starts.
    fadeOut(id, false);
    if (!clip || clip->frames() == 0 || !sources_.count(id)) return;
    const double length = static_cast<double>(clip->frames());
    double start = std::isfinite(startFrame) ? std::max(startFrame, 0.0) : 0.0;
    // For a loop of 1000 frames, a start of 2500 becomes 500. Without looping, a start past the
    // end gives a voice that is dropped by the next mix() or advance().
    if (loop) start = std::fmod(start, length);
    // Read before the clip is moved into the voice below.
    const bool waiting = listening_ && !clip->ready();
    voices_.push_back(Voice{id, std::move(clip), start, loop, false, 1.0f});
    voices_.back().waiting = waiting;
}

void Mixer::stop(SourceId id) {
    std::lock_guard lock(mutex_);
    fadeOut(id, false);
}

void Mixer::stopAll(SourceId id) {
    std::lock_guard lock(mutex_);
    fadeOut(id, true);
}

void Mixer::playOneShot(SourceId id, std::shared_ptr<const AudioClip> clip, float volumeScale) {
    prepareToPlay(clip, true);
    std::lock_guard lock(mutex_);
    if (!clip || clip->frames() == 0 || !sources_.count(id)) return;
    const bool waiting = listening_ && !clip->ready();
    voices_.push_back(Voice{id, std::move(clip), 0.0, false, true, std::max(volumeScale, 0.0f)});
    voices_.back().waiting = waiting;
}

bool Mixer::isPlaying(SourceId id) const {
    std::lock_guard lock(mutex_);
    // A voice that is fading out no longer counts, so this turns false right after stop() although
    // the tail is still to be mixed.
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.source == id && !v.oneShot && v.fadeLeft < 0; });
}

int Mixer::voiceCount(SourceId id) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                          [&](const Voice& v) { return v.source == id && v.fadeLeft < 0; }));
}

int Mixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.fadeLeft < 0; }));
}

int Mixer::voiceCount(SourceId id, const AudioClip& clip) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) {
        // Clips are matched by address, not by content.
        return v.source == id && v.clip.get() == &clip && v.fadeLeft < 0;
    }));
}

void Mixer::advance(int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        const auto src = sources_.find(v.source);
        if (src == sources_.end()) continue;
        const double length = static_cast<double>(v.clip->frames());
        // Clip frames per output frame: a 22050 Hz clip at pitch 1 in a 44100 Hz mixer moves 0.5
        // per frame.
        const double step =
            src->second.pitch * static_cast<double>(v.clip->sampleRate()) / static_cast<double>(sampleRate_);
        int n = frames;
        if (v.fadeLeft >= 0) {
            // A stopping voice moves only as far as its fade lasts: with 50 frames left,
            // advance(441) moves it 50, and the counter reaches 0, which removes it below.
            n = std::min(n, v.fadeLeft);
            v.fadeLeft -= n;
        }
        v.position += step * n;
        // Nothing was heard to glide from: the next mix starts the voice at its values.
        v.appliedStep = -1.0;
        if (v.loop && length > 0.0 && v.position >= length) v.position = std::fmod(v.position, length);
    }
    std::erase_if(voices_, [](const Voice& v) {
        return v.fadeLeft == 0 || (!v.loop && v.position >= static_cast<double>(v.clip->frames()));
    });
}

void Mixer::mixVoice(Voice& v, const Source& s, const float* busGain, float* out, int frames) {
    const AudioClip& clip = *v.clip;
    const double length = static_cast<double>(clip.frames());
    const double step = s.pitch * static_cast<double>(clip.sampleRate()) / static_cast<double>(sampleRate_);
    const float gain = busGain[static_cast<int>(s.bus)] * s.volume * s.gain * v.volumeScale;
    // Balance: the far side loses up to all of its level, the near side keeps it.
    const float target[2] = {gain * std::min(1.0f, 1.0f - s.pan), gain * std::min(1.0f, 1.0f + s.pan)};
    // A new voice starts at its values; a playing one glides from where it was to them over this
    // buffer, reaching them on its last frame.
    if (v.appliedStep < 0.0) {
        v.applied[0] = target[0];
        v.applied[1] = target[1];
        v.appliedStep = step;
    }
    const float inv = 1.0f / static_cast<float>(frames);
    const float delta[2] = {(target[0] - v.applied[0]) * inv, (target[1] - v.applied[1]) * inv};
    // The step glides like the gains, so a pitch change bends over the buffer.
    const double stepDelta = (step - v.appliedStep) / frames;
    float side[2] = {v.applied[0], v.applied[1]};
    double stepNow = v.appliedStep;
    // Stored before the early returns below, so a waiting or silent voice also counts as having
    // reached these values. The old ones live on in side and stepNow.
    v.applied[0] = target[0];
    v.applied[1] = target[1];
    v.appliedStep = step;
    if (v.waiting) {
        if (!clip.ready()) {
            // Its samples are being made: it waits at its start, and fades in when they come.
            if (v.fadeLeft >= 0) v.fadeLeft = std::max(0, v.fadeLeft - frames);
            // The position has not moved, but a stop has still counted down, so a voice stopped
            // while waiting is removed even if its samples never arrive.
            return;
        }
        v.waiting = false;
        v.fadeIn = kFadeFrames;
    }
    // The glide is a straight line, so zero at both ends means zero throughout.
    const bool silent = side[0] == 0.0f && side[1] == 0.0f && target[0] == 0.0f && target[1] == 0.0f;
    if (!clip.ready() || silent) {
        // Nobody made its samples (the mixer did not listen when it started), or it is silent
        // all through this buffer (a faded-out layer, a sound out of earshot): time it only.
        v.position += step * frames;
        if (v.loop && length > 0.0 && v.position >= length) v.position = std::fmod(v.position, length);
        if (v.fadeLeft >= 0) v.fadeLeft = std::max(0, v.fadeLeft - frames);
        return;
    }
    for (int f = 0; f < frames; ++f) {
        if (v.position >= length) {
            if (!v.loop) break;
            // The remainder keeps the fraction, so the loop does not drift: at length 100,
            // position 100.5 becomes 0.5. It also copes with a step longer than the clip.
            v.position = std::fmod(v.position, length);
        }
        float fade = 1.0f;
        if (v.fadeLeft >= 0) {
            if (v.fadeLeft == 0) break;
            // Runs from 132/132 down to 1/132. The counter lives in the voice, so a fade can span
            // several buffers.
            fade = static_cast<float>(v.fadeLeft--) / static_cast<float>(kFadeFrames);
        }
        // Rises from 0 to 131/132, and multiplies so that a stop during the fade-in combines with
        // it.
        if (v.fadeIn > 0) fade *= 1.0f - static_cast<float>(v.fadeIn--) / static_cast<float>(kFadeFrames);
        // Added before use, so that the last frame lands on the target.
        side[0] += delta[0];
        side[1] += delta[1];
        stepNow += stepDelta;
        const auto i0 = static_cast<size_t>(v.position);
        // Position 10.25 gives frame 10 and t 0.25: three quarters of a plus one quarter of b.
        const float t = static_cast<float>(v.position - static_cast<double>(i0));
        // The sample after the last is the first again for a loop, silence otherwise.
        const size_t i1 = i0 + 1 < clip.frames() ? i0 + 1 : (v.loop ? 0 : i0);
        for (int ch = 0; ch < 2; ++ch) {
            const float a = clip.at(i0, ch), b = clip.at(i1, ch);
            // Adds to what earlier voices left here, so the sum can pass 1 until the limiter runs.
            out[2 * f + ch] += (a + (b - a) * t) * side[ch] * fade;
        }
        v.position += stepNow;
    }
}

void Mixer::mix(float* out, int frames) {
    if (frames <= 0) return;
    // Needed because mixVoice() only adds to the buffer.
    std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
    // The hold behind an advert, the pause's gate, the player's master volume, then each bus's
    // own (in AudioBus order).
    const float master = held() ? 0.0f : AudioListener::volume() * AudioBuses::master();
    // Read once per buffer, so every voice in it shares the same levels. mixVoice() indexes this
    // by the bus's integer value, so the order must match the enum.
    const float busGain[2] = {master * AudioBuses::volume(AudioBus::Effects),
                              master * AudioBuses::volume(AudioBus::Music)};
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        const auto src = sources_.find(v.source);
        if (src != sources_.end()) mixVoice(v, src->second, busGain, out, frames);
    }
    // Done after the loop, since erasing inside it would invalidate the iteration.
    std::erase_if(voices_, [](const Voice& v) {
        return v.fadeLeft == 0 || (!v.loop && v.position >= static_cast<double>(v.clip->frames()));
    });
    // Runs even with no voices left, so that a held reduction keeps recovering through silence.
    limiter_.process(out, frames);
}

}  // namespace engine
