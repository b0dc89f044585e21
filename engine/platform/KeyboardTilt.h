#pragma once

#include "engine/core/Math.h"
#include "engine/platform/Input.h"

namespace engine {

/// Tilt from the keyboard for machines without an accelerometer: holding the left key (J unless
/// rebound) leans the device left, the right key (L) leans it right. The sideways reading x ramps toward -1
/// or +1 g at kRampPerSecond and back to 0 when both or neither key is held, as a hand tilting a phone would.
class KeyboardTilt {
public:
    /// g per second of holding (or releasing) a tilt key.
    static constexpr float kRampPerSecond = 3.0f;

    /// Advances by `seconds` with the keys' states; returns the reading in g (x sideways,
    /// y down the screen, as a phone held in landscape reports it).
    Vec3 update(float seconds, bool leftHeld, bool rightHeld);
    [[nodiscard]] Vec3 reading() const;

    /// The keys the window reads for tilting, class-wide (a player may rebind them).
    static void setKeys(Key left, Key right);
    [[nodiscard]] static Key leftKey();
    [[nodiscard]] static Key rightKey();
    /// J and L.
    static void resetKeys();

private:
    float x_ = 0.0f;
};

}  // namespace engine
