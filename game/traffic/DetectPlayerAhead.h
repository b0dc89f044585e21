#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class GameObject;
class PathMover;
}  // namespace engine

/// Stops a path-following traffic car for one frame when the player's bus is within 10 m of one
/// of its three front sensors, and puts it back to its cruising speed on the next frame; so a car
/// with the bus right in front of it creeps at most. Lives on the car with its PathMover and
/// NavAgent.
class DetectPlayerAhead final : public engine::Component {
public:
    static void describe(engine::Fields<DetectPlayerAhead>& fields);

    /// The speed (m/s) a traffic car held by the bus should drive on at: its agent's speed now,
    /// or, when it stands at this moment (stopped for the bus a frame ago), its cruising speed,
    /// since keeping the 0 would hold it for ever.
    [[nodiscard]] static float resumeSpeed(engine::GameObject& car);

    /// Metres each sensor looks ahead.
    static constexpr float kSensorRange = 10.0f;
    /// Beyond this distance between the car's and the bus's origins no sensor can reach the
    /// bus, so a cruising car casts nothing: the sensors' range, 3 m for where they sit on the
    /// car, and 15 m from the bus's origin to the far end of any collider of a bus (the longest
    /// is 12 m) with room for a frame's travel. Metres.
    static constexpr float kBusReachMetres = kSensorRange + 3.0f + 15.0f;

    std::optional<engine::RaycastHit> hit;  // the last cast
    engine::GameObject* left = nullptr;     // sensors; each casts along its own forward
    engine::GameObject* right = nullptr;
    engine::GameObject* center = nullptr;
    float prevspeed = 0.0f;       // m/s, the agent's speed at the scene start
    bool playerdetected = false;  // stopped for the bus in the last frame

private:
    void onStart() override;
    void onUpdate() override;
    /// True when the sensors cannot find the bus and anything else they found would change
    /// nothing: the car cruises and the bus is beyond kBusReachMetres.
    [[nodiscard]] bool busOutOfReach() const;
    /// Casts from `sensor`; true when the hit leads to the judgement.
    bool sense(engine::GameObject* sensor);
    void judge();
    void resume();
    void setPathSpeed(float metresPerSecond) const;
};
