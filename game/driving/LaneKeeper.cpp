/*
 * Turns a lane polyline and the bus's position into steering and pedals. follow() stores the line
 * with its running distances and starts at the first point; drive() then moves at_ forward to the
 * nearest point, steers for a point further on and takes the lowest of the speeds set by corners,
 * goal, stop point and caller. at_ carries over between calls, so a new line must come in through
 * follow(). offLine_ and toGoal_ change only in a drive() on a line of two points or more.
 */
#include "game/driving/LaneKeeper.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

constexpr float kDeg = 180.0f / 3.14159265358979f;

float wrap180(float a) {
    while (a > 180.0f) a -= 360.0f;
    while (a <= -180.0f) a += 360.0f;
    return a;
}

float headingOf(GroundPoint a, GroundPoint b) { return std::atan2(b.x - a.x, b.z - a.z) * kDeg; }

}  // namespace

void LaneKeeper::follow(std::vector<GroundPoint> line, size_t goal, std::optional<GroundPoint> stopAt) {
    line_ = std::move(line);
    stopAt_ = stopAt;
    // A goal past the end becomes the last point; an empty line needs its own case because size()
    // - 1 would wrap round.
    goal_ = std::min(goal, line_.empty() ? 0 : line_.size() - 1);
    along_.assign(line_.size(), 0.0f);
    for (size_t i = 1; i < line_.size(); ++i)
        along_[i] = along_[i - 1] + std::hypot(line_[i].x - line_[i - 1].x, line_[i].z - line_[i - 1].z);
    at_ = 0;
}

float LaneKeeper::targetSpeed() const {
    float v = tuning_.cruise;
    // Corners ahead: the sharpest heading change within braking reach sets the speed.
    const float reach = 45.0f;
    // Stopping at i + 2 keeps both headings inside the line. With the default corner speed of 4, a
    // bend 25 m on allows 4 + 25 × 0.16 = 8 m/s.
    for (size_t i = at_ + 1; i + 2 < line_.size() && along_[i] - along_[at_] < reach; ++i) {
        const float turn =
            std::fabs(wrap180(headingOf(line_[i], line_[i + 2]) - headingOf(line_[i - 1], line_[i + 1])));
        if (turn > 6.0f) {
            const float d = along_[i] - along_[at_];
            v = std::min(v, tuning_.corner + d * 0.16f);
        }
    }
    const float toGoal = along_[goal_] - along_[at_];
    if (toGoal < 35.0f) v = std::min(v, tuning_.arrive + std::max(0.0f, toGoal - 8.0f) * 0.2f);
    return v;
}

// A gentle stop: about 0.4 m/s² of braking, and standing still once within 0.2 m of the point.
float LaneKeeper::stoppingSpeed(float ahead) { return ahead < 0.2f ? 0.0f : 0.9f * std::sqrt(ahead - 0.1f); }

DriveCommand LaneKeeper::drive(GroundPoint p, float yawDeg, float speed, float speedCap) {
    DriveCommand c;
    if (line_.size() < 2) {
        c.brake = 1.0f;
        return c;
    }
    // Move the nearest point forward; a window keeps a lane that crosses itself unambiguous.
    float best = 1e9f;
    size_t bestIndex = at_;
    for (size_t i = at_; i < line_.size() && along_[i] - along_[at_] < 25.0f; ++i) {
        const float d = std::hypot(line_[i].x - p.x, line_[i].z - p.z);
        if (d < best) {
            best = d;
            bestIndex = i;
        }
    }
    at_ = bestIndex;
    offLine_ = best;
    toGoal_ = std::max(0.0f, along_[goal_] - along_[at_]);

    const float lookahead = std::clamp(tuning_.lookahead + std::fabs(speed) * tuning_.lookaheadPerSpeed,
                                       tuning_.minLookahead, 16.0f);
    size_t aim = at_;
    while (aim + 1 < line_.size() && along_[aim] - along_[at_] < lookahead) ++aim;
    const GroundPoint target = line_[aim];
    const float alpha = wrap180(headingOf(p, target) - yawDeg) / kDeg;
    const float dist = std::max(1.0f, std::hypot(target.x - p.x, target.z - p.z));
    // With a 6.6 m wheelbase, a target 12 m away and 10° to the right asks for about 10.8° of
    // wheel, a steer of 0.31.
    const float wheel = std::atan(2.0f * tuning_.wheelBase * std::sin(alpha) / dist) * kDeg;
    c.wheelDeg = std::clamp(wheel, -tuning_.maxSteerDeg, tuning_.maxSteerDeg);
    c.steer = c.wheelDeg / tuning_.maxSteerDeg;

    float want = std::min(targetSpeed(), speedCap);
    // On the last metres the point itself, measured along the heading, is finer than the
    // line's points two metres apart.
    if (stopAt_ && toGoal_ < 25.0f) {
        const float yaw = yawDeg / kDeg;
        const float ahead = (stopAt_->x - p.x) * std::sin(yaw) + (stopAt_->z - p.z) * std::cos(yaw);
        // A point already behind gives a negative distance and so a speed of 0: the bus holds
        // where it is.
        want = std::min(want, stoppingSpeed(ahead));
        c.handbrake = want < 0.3f;
    }
    c.speed = want;
    // Between want and want + 0.8 m/s neither pedal is pressed, so the bus coasts instead of
    // flicking from throttle to brake.
    if (want < 0.3f)
        c.brake = 1.0f;
    else if (speed < want)
        c.throttle = std::clamp((want - speed) * 0.6f, 0.15f, 1.0f);
    else if (speed > want + 0.8f)
        c.brake = std::clamp((speed - want) * 0.25f, 0.1f, 1.0f);
    return c;
}

}  // namespace game
