#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Text;
}
class GameCompleteScript;

/// The last safety net at the city's edges. The walls and the ground hold a bus in the city;
/// should the bus in play still end up outside the world's box (through a wall, under the
/// ground), a career level fails with a reason, and the free ride, which has no goal to fail,
/// puts the bus back on the nearest lane, facing the way that lane runs. Never a bus that falls
/// for ever.
class WorldEdgeGuard final : public engine::Component {
public:
    static void describe(engine::Fields<WorldEdgeGuard>& fields);

    /// The fail dialog's reason line when a career bus leaves the world.
    static constexpr const char* kReason = "You drove off the edge of the city";

    /// Whether world point `p` lies within the world's box (bounds included).
    [[nodiscard]] bool inside(engine::Vec3 p) const;
    /// Puts `bus` at rest on the lane nearest its position, `liftHeight` above the road.
    void putOnNearestLane(engine::GameObject& bus) const;

    engine::Vec3 worldMin{-1e4f, -1e4f, -1e4f};  ///< world metres: the lowest corner a bus may reach
    engine::Vec3 worldMax{1e4f, 1e4f, 1e4f};     ///< world metres: the highest corner
    /// Lane segments a bus may be put back on, in pairs: from, to (world metres, on the road).
    std::vector<engine::Vec3> lanes;
    float liftHeight = 0.9f;  ///< m above the lane for the bus's origin, so its wheels drop onto it
    GameCompleteScript* gamecond = nullptr;
    engine::ui::Text* levelFailReason = nullptr;

private:
    void onUpdate() override;
};
