#pragma once

#include "engine/core/Math.h"

namespace engine {

/// Tilt from the keyboard for machines without an accelerometer: holding J leans the device
/// left, holding L leans it right. The sideways reading x ramps toward -1 or +1 g at
/// kRampPerSecond and back to 0 when both or neither key is held, as a hand tilting a phone would.
class KeyboardTilt {
public:
    /// g per second of holding (or releasing) a tilt key.
    static constexpr float kRampPerSecond = 3.0f;

    /// Advances by `seconds` with the keys' states; returns the reading in g (x sideways,
    /// y down the screen, as a phone held in landscape reports it).
    Vec3 update(float seconds, bool leftHeld, bool rightHeld);
    [[nodiscard]] Vec3 reading() const;

private:
    float x_ = 0.0f;
};

}  // namespace engine
