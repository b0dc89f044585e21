#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class GameObject;
}

/// Watches the road ahead of the bus for the stop lines ("sigstop") of signalled intersections
/// and writes to the log whether the bus approaches or crosses one on red. Diagnostic only:
/// nothing in the game changes. Casts from its own object along its forward direction.
class checkSignalForPlayer final : public engine::Component {
public:
    static void describe(engine::Fields<checkSignalForPlayer>& fields);

    std::optional<engine::RaycastHit> hit;  // the last cast of either ray
    float distance = 0.0f;                  // metres, the approach ray
    float distance1 = 0.0f;                 // metres, the crossing ray
    bool detctSignal = false;               // a stop line reported by the approach ray, not yet behind
    bool detctSignal1 = false;              // a stop line judged by the crossing ray, not yet behind

private:
    void onUpdate() override;
    void approach();
    void crossing();
    [[nodiscard]] std::optional<engine::RaycastHit> cast(float length) const;
    /// The stop line hit, or null when the hit is something else.
    [[nodiscard]] engine::GameObject* stopLine() const;
};
