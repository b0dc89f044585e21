#include "engine/vehicle/VehicleSound.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/vehicle/VehicleController.h"

namespace engine {

void VehicleSound::install() {
    VehicleAudio::setFactory([](VehicleController& v) { return std::make_unique<VehicleSound>(&v); });
}

VehicleSound::VehicleSound(const VehicleController* vehicle)
    : vehicle_(vehicle),
      loops_{AudioClips::get("engine_idle"), AudioClips::get("engine_load"),
             AudioClips::get("engine_idle_high"), AudioClips::get("engine_load_high")},
      shift_(AudioClips::get("gearshift")),
      squeal_(AudioClips::get("squeal")),
      hiss_(AudioClips::get("brakehiss")) {}

VehicleSound::~VehicleSound() { release(); }

bool VehicleSound::attach() {
    Mixer* m = AudioSystem::mixer();
    if (!m) return false;
    if (shiftSource_ == 0 || mixerGeneration_ != AudioSystem::generation()) {
        for (std::uint32_t& id : loopSources_) id = m->addSource();
        shiftSource_ = m->addSource();
        squealSource_ = m->addSource();
        mixerGeneration_ = AudioSystem::generation();
        running_ = false;
        squealing_ = false;
    }
    return true;
}

void VehicleSound::release() {
    Mixer* m = AudioSystem::mixer();
    if (!m || shiftSource_ == 0 || mixerGeneration_ != AudioSystem::generation()) return;
    for (std::uint32_t& id : loopSources_) {
        m->removeSource(id);
        id = 0;
    }
    m->removeSource(shiftSource_);
    m->removeSource(squealSource_);
    shiftSource_ = squealSource_ = 0;
}

void VehicleSound::engine(float rpm, float load) {
    if (!attach()) return;
    Mixer& m = *AudioSystem::mixer();
    if (!running_) {
        for (int i = 0; i < kLoops; ++i) m.play(loopSources_[i], loops_[i], true);
        running_ = true;
    }
    const float idleRpm = vehicle_ ? vehicle_->minEngineRPM : 650.0f;
    const float topRpm = vehicle_ ? std::max(vehicle_->maxEngineRPM, idleRpm + 1.0f) : 2300.0f;
    const float revs = math::clamp01((rpm - idleRpm) / (topRpm - idleRpm));
    const float dt = std::max(Time::unscaledDeltaTime(), 0.0f);
    shiftLeft_ = std::max(shiftLeft_ - dt, 0.0f);
    // While the gearbox shifts the driver's foot is, as far as the engine hears, off the pedal.
    const float pedal = math::clamp01(std::isfinite(load) ? load : 0.0f) * (shiftLeft_ > 0.0f ? 0.15f : 1.0f);
    const float tau = pedal > load_ ? kLoadRise : (shiftLeft_ > 0.0f ? kShiftFall : kLoadFall);
    load_ += (pedal - load_) * (1.0f - std::exp(-dt / tau));
    const float heardRpm = std::isfinite(rpm) ? std::max(rpm, 0.0f) : idleRpm;
    // Louder with revs and with load; the pulling loops take over from the coasting ones.
    const float coasting = 0.4f * (0.6f + 0.4f * revs) * (1.0f - 0.8f * load_);
    const float pulling = 0.9f * (0.45f + 0.55f * revs) * load_;
    const float cross = math::clamp01((heardRpm - kCrossFromRpm) / (kCrossToRpm - kCrossFromRpm));
    // The layers fire in step once pitched, so they add as one sound: their gains sum to one.
    const float high = cross * cross * (3.0f - 2.0f * cross), low = 1.0f - high;
    const float lowPitch = std::clamp(heardRpm / kLowClipRpm, 0.1f, 3.0f);
    const float highPitch = std::clamp(heardRpm / kHighClipRpm, 0.1f, 3.0f);
    m.setSource(loopSources_[kIdleLow], coasting * low, lowPitch);
    m.setSource(loopSources_[kPullLow], pulling * low, lowPitch);
    m.setSource(loopSources_[kIdleHigh], coasting * high, highPitch);
    m.setSource(loopSources_[kPullHigh], pulling * high, highPitch);
}

void VehicleSound::brakes(float pressure) {
    // The frame's last call, made with the engine sound switched off too: the squeal goes on.
    if (attach()) updateSqueal();
    if (std::isfinite(pressure) && pressure >= kBrakeHiss) {
        braked_ += std::max(Time::unscaledDeltaTime(), 0.0f);
        return;
    }
    // Let go after a proper hold: the air comes out. The shift source carries it (both are
    // short mechanical one-shots of the same level).
    if (braked_ >= kBrakeHoldSeconds && attach())
        AudioSystem::mixer()->playOneShot(shiftSource_, hiss_, 0.8f);
    braked_ = 0.0f;
}

void VehicleSound::skid(int /*wheel*/, float amount) {
    if (std::isfinite(amount)) sliding_ = std::max(sliding_, math::clamp01(amount));
}

// Once a frame: the slides reported in this frame set the squeal.
void VehicleSound::updateSqueal() {
    Mixer& m = *AudioSystem::mixer();
    if (sliding_ > 0.0f) {
        if (!squealing_) m.play(squealSource_, squeal_, true);
        squealing_ = true;
        m.setSource(squealSource_, 0.25f + 0.55f * sliding_, 0.9f + 0.2f * sliding_);
    } else if (squealing_) {
        m.stop(squealSource_);
        squealing_ = false;
    }
    sliding_ = 0.0f;
}

void VehicleSound::engineOff() {
    if (Mixer* m = AudioSystem::mixer(); m && running_ && mixerGeneration_ == AudioSystem::generation()) {
        for (const std::uint32_t id : loopSources_) m->stop(id);
        m->stop(squealSource_);
    }
    running_ = false;
    squealing_ = false;
    sliding_ = 0.0f;
    load_ = 0.0f;
}

void VehicleSound::gearShift(int /*gear*/) {
    shiftLeft_ = kShiftSeconds;
    if (attach()) AudioSystem::mixer()->playOneShot(shiftSource_, shift_, 0.5f);
}

}  // namespace engine
