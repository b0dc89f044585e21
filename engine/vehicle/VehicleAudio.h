#pragma once

#include <functional>
#include <memory>

namespace engine {

class VehicleController;

/// The sounds of one vehicle. The vehicle package calls these; the audio layer supplies a real
/// implementation through setFactory. The base class plays nothing. Calls are skipped while the
/// player's settings turn vehicle sounds off (VehiclePreferences).
class VehicleAudio {
public:
    using Factory = std::function<std::unique_ptr<VehicleAudio>(VehicleController& vehicle)>;

    virtual ~VehicleAudio() = default;
    /// Every frame while the engine sound runs: `rpm` in revolutions per minute, `load` 0..1
    /// (the throttle the engine works against).
    virtual void engine(float /*rpm*/, float /*load*/) {}
    /// The engine sound stops (its component was disabled, or sounds went off).
    virtual void engineOff() {}
    /// The gearbox changed gear (-1 reverse, 1.. forward).
    virtual void gearShift(int /*gear*/) {}
    /// A collision at `relativeSpeed` m/s.
    virtual void collision(float /*relativeSpeed*/) {}
    /// Wheel `wheel` slides; `amount` 0..1 (0 = rolling).
    virtual void skid(int /*wheel*/, float /*amount*/) {}
    /// Every frame, last, while sounds are on (whether or not the engine sound is): how hard the
    /// brakes are applied, 0..1 (the pedal or the handbrake, whichever is harder).
    virtual void brakes(float /*pressure*/) {}

    /// Installs how vehicles get their audio (empty: silent vehicles).
    static void setFactory(Factory factory);
    /// A new audio for `vehicle` from the factory, or a silent one.
    [[nodiscard]] static std::unique_ptr<VehicleAudio> make(VehicleController& vehicle);
};

}  // namespace engine
