#pragma once

#include <optional>
#include <vector>

#include "game/driving/RoadGraph.h"

namespace game {

/// What the driver's hands should do this frame: steering -1 (left) .. 1 (right), the pedals
/// 0..1.
struct DriveCommand {
    float steer = 0.0f;
    float wheelDeg = 0.0f;  ///< the front wheels' angle wanted, degrees, positive to the right
    float throttle = 0.0f;
    float brake = 0.0f;
    bool handbrake = false;  ///< standing at the exact stop point: hold the bus there
    float speed = 0.0f;      ///< m/s the line asks for here (lower before a bend and the goal)
};

/// Follows a lane polyline by pure pursuit: it steers toward a point a speed-dependent distance
/// ahead on the line and holds a target speed that drops before corners and near the goal.
class LaneKeeper {
public:
    struct Tuning {
        float cruise = 11.0f;       ///< m/s on a straight street
        float corner = 4.0f;        ///< m/s through a junction turn
        float arrive = 4.0f;        ///< m/s over the last metres to the goal
        float wheelBase = 6.6f;     ///< m between the axles
        float maxSteerDeg = 35.0f;  ///< the wheels' full lock
        /// The point steered for lies lookahead + lookaheadPerSpeed × speed ahead on the line,
        /// within minLookahead..16 m: nearer cuts corners less, further sways less.
        float lookahead = 5.0f;          ///< m
        float lookaheadPerSpeed = 0.9f;  ///< s
        float minLookahead = 7.0f;       ///< m
    };

    LaneKeeper() = default;
    explicit LaneKeeper(Tuning t) : tuning_(t) {}

    /// A new line to follow; `goal` is the index of the point where the bus must arrive. With
    /// `stopAt` the bus comes to rest with its centre on that point (a parking bay) instead of
    /// rolling on into a station's zone.
    void follow(std::vector<GroundPoint> line, size_t goal, std::optional<GroundPoint> stopAt = std::nullopt);
    [[nodiscard]] bool hasLine() const { return !line_.empty(); }

    /// The command for a bus at `p` heading `yawDeg` (clockwise from +Z) at `speed` m/s, going
    /// no faster than `speedCap` m/s (a car ahead).
    [[nodiscard]] DriveCommand drive(GroundPoint p, float yawDeg, float speed, float speedCap = 1e9f);

    /// Metres from the bus's last position to the goal along the line.
    [[nodiscard]] float metresToGoal() const { return toGoal_; }
    /// Metres from the line at the last drive call.
    [[nodiscard]] float offLine() const { return offLine_; }

private:
    [[nodiscard]] float targetSpeed() const;
    /// The speed that brings the bus to rest on `stopAt_`, `ahead` metres in front of it.
    [[nodiscard]] static float stoppingSpeed(float ahead);

    Tuning tuning_;
    std::vector<GroundPoint> line_;
    std::vector<float> along_;  // metres from the start of the line to each point
    size_t goal_ = 0;
    std::optional<GroundPoint> stopAt_;
    size_t at_ = 0;  // the nearest point, only ever moving forward
    float toGoal_ = 0.0f;
    float offLine_ = 0.0f;
};

}  // namespace game
