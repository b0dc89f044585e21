#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/vehicle/VehicleAudio.h"

namespace engine {

/// A vehicle's sounds through the running mixer, heard flat (the player's own vehicle), on the
/// effects bus. The engine is four loops of one diesel: coasting and pulling ("engine_idle",
/// "engine_load") made at low revs, and the same made at high revs ("engine_idle_high",
/// "engine_load_high"). Each is pitched by engine speed over the speed it was made at; the low
/// pair gives way to the high one as the revs rise (so that neither is pitched far from where it
/// was made) and throttle blends coasting into pulling: at idle it is quiet, low and lumpy;
/// pulling, louder and brighter; revving, higher and smoother, the turbo over it. A gear change lifts the
/// throttle for a moment (the engine note drops and comes back) and plays "gearshift". Tyres that slide
/// squeal
/// ("squeal"), louder and a little higher the harder they slide, silent within a frame of
/// gripping again (the frame ends with brakes(), which settles it). Air brakes held for a moment hiss as they
/// are let go ("brakehiss"). The clips are made the first time a mixer that somebody hears plays them, never
/// in a headless run.
class VehicleSound final : public VehicleAudio {
public:
    /// The engine speeds the low and the high loops are made at, rpm: a loop's pitch is rpm over
    /// its own.
    static constexpr float kLowClipRpm = 800.0f;
    static constexpr float kHighClipRpm = 1600.0f;
    /// The low loops are heard alone up to the first speed, the high ones alone from the second,
    /// rpm; in between they cross.
    static constexpr float kCrossFromRpm = 1000.0f;
    static constexpr float kCrossToRpm = 1500.0f;
    /// How long a gear change keeps the throttle lifted, seconds.
    static constexpr float kShiftSeconds = 0.3f;
    /// Time constants of the heard throttle, seconds: it follows the pedal quickly going down
    /// and more slowly coming up, as a diesel's note does.
    static constexpr float kLoadRise = 0.08f;
    static constexpr float kLoadFall = 0.25f;
    /// The same while a gear changes: the foot comes off at once.
    static constexpr float kShiftFall = 0.04f;

    /// Installs it as the audio of every vehicle made from now on.
    static void install();

    /// `vehicle` gives the engine's idle and top speed (its minEngineRPM and maxEngineRPM);
    /// without one, 650 and 2300 rpm.
    explicit VehicleSound(const VehicleController* vehicle = nullptr);
    ~VehicleSound() override;
    VehicleSound(const VehicleSound&) = delete;
    VehicleSound& operator=(const VehicleSound&) = delete;

    void engine(float rpm, float load) override;
    void engineOff() override;
    void gearShift(int gear) override;
    void skid(int wheel, float amount) override;
    void brakes(float pressure) override;

    /// Brakes held at least this hard (0..1) for kBrakeHoldSeconds hiss when let go.
    static constexpr float kBrakeHiss = 0.3f;
    static constexpr float kBrakeHoldSeconds = 0.4f;

private:
    /// Registers the sources with the running mixer if it is not the one they were made on.
    [[nodiscard]] bool attach();
    void release();

    const VehicleController* vehicle_;
    void updateSqueal();

    /// The engine's loops: coasting and pulling, low and high.
    enum Loop { kIdleLow, kPullLow, kIdleHigh, kPullHigh, kLoops };
    std::shared_ptr<const AudioClip> loops_[kLoops], shift_, squeal_, hiss_;
    std::uint32_t loopSources_[kLoops] = {}, shiftSource_ = 0, squealSource_ = 0;
    std::uint64_t mixerGeneration_ = 0;
    bool running_ = false;
    float load_ = 0.0f;       // the throttle heard, 0..1: smoothed, lifted while shifting
    float shiftLeft_ = 0.0f;  // s of lifted throttle left
    float sliding_ = 0.0f;    // the hardest slide reported since the last frame, 0..1
    bool squealing_ = false;
    float braked_ = 0.0f;  // s the brakes have been held on
};

}  // namespace engine
