#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

Limiter::Limiter(int sampleRate) {
    const float rate = static_cast<float>(sampleRate > 0 ? sampleRate : 44100);
    holdFrames_ = static_cast<int>(kHoldSeconds * rate);
    release_ = 1.0f - std::exp(-1.0f / (kReleaseSeconds * rate));
}

void Limiter::process(float* stereo, int frames) {
    for (int f = 0; f < frames; ++f) {
        float* frame = stereo + 2 * f;
        if (!std::isfinite(frame[0]) || !std::isfinite(frame[1])) {
            // A broken voice must not poison the device: its frame becomes silence.
            frame[0] = frame[1] = 0.0f;
            continue;
        }
        const float peak = std::max(std::fabs(frame[0]), std::fabs(frame[1]));
        const float needed = peak > kThreshold ? kThreshold / peak : 1.0f;
        if (needed < 1.0f - reduction_) {
            reduction_ = 1.0f - needed;
            holdLeft_ = holdFrames_;
        } else if (holdLeft_ > 0) {
            --holdLeft_;
        } else if (reduction_ > 0.0f) {
            // The reduction shrinks by a share each frame (kept as the distance to unity: added to
            // a gain near 1 the steps would round away). It ends for good once what is left is
            // inaudible, so that quiet passages come out exact.
            reduction_ *= 1.0f - release_;
            if (reduction_ < 1e-4f) reduction_ = 0.0f;
            reduction_ = std::max(reduction_, 1.0f - needed);
        }
        gain_ = 1.0f - reduction_;
        if (gain_ < 1.0f) {
            frame[0] *= gain_;
            frame[1] *= gain_;
        }
    }
}

}  // namespace engine
