#include "game/driving/LaneAssist.h"

#include <cmath>

namespace game {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kReplanAhead = 45.0f;    // m before the line's end where the next street is planned
constexpr float kLost = 6.0f;            // m off the lane: the bus is elsewhere, plan again
constexpr float kTurnCommitted = 25.0f;  // m before the junction after which the turn stays
constexpr int kRetrySteps = 25;          // 0.5 s of fixed steps between failed plans

float headingOf(GroundPoint a, GroundPoint b) { return std::atan2(b.x - a.x, b.z - a.z) * 180.0f / kPi; }

float wrap180(float a) {
    while (a > 180.0f) a -= 360.0f;
    while (a <= -180.0f) a += 360.0f;
    return a;
}

}  // namespace

void LaneAssist::reset() {
    plan_.clear();
    keeper_ = LaneKeeper{kAssistTuning};
    stepsToRetry_ = 0;
}

float LaneAssist::headingOfStreet(const RoadGraph& roads, const DirectedStreet& s) {
    const std::optional<GroundPoint> a = roads.nodePoint(s.from), b = roads.nodePoint(s.to);
    return a && b ? headingOf(*a, *b) : 0.0f;
}

// The turn the indicator asks for: the way on whose heading turns furthest that way; with no
// indicator (or none that way) the way on that turns least.
DirectedStreet LaneAssist::choose(const RoadGraph& roads, const DirectedStreet& from,
                                  const std::vector<DirectedStreet>& ways, int indicator) {
    const float inHeading = headingOfStreet(roads, from);
    const DirectedStreet* best = &ways.front();
    float bestScore = -1e9f;
    for (const DirectedStreet& w : ways) {
        const float turn = wrap180(headingOfStreet(roads, w) - inHeading);  // + right, - left
        const float score = indicator > 0 ? turn : indicator < 0 ? -turn : -std::fabs(turn);
        if (score > bestScore) {
            bestScore = score;
            best = &w;
        }
    }
    if (indicator != 0 && bestScore < 30.0f) {
        // Nothing turns that way here: straight on.
        return choose(roads, from, ways, 0);
    }
    return *best;
}

bool LaneAssist::replan(const RoadGraph& roads, GroundPoint at, float yawDeg, int indicator) {
    const std::optional<DirectedStreet> here = roads.streetAt(at, yawDeg);
    if (!here) return false;
    plan_.assign(1, *here);
    const std::vector<DirectedStreet> ways = roads.onwardFrom(*here);
    if (!ways.empty()) plan_.push_back(choose(roads, *here, ways, indicator));
    plannedIndicator_ = indicator;
    std::vector<GroundPoint> line = roads.lanePolyline(plan_);
    // Start the line where the bus is, so that the lane keeping looks ahead from here.
    size_t nearest = 0;
    float best = 1e9f;
    for (size_t i = 0; i < line.size(); ++i) {
        const float d = std::hypot(line[i].x - at.x, line[i].z - at.z);
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    if (nearest + 2 < line.size())
        line.erase(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(nearest));
    if (line.size() < 2) return false;
    const size_t goal = line.size() - 1;
    keeper_.follow(std::move(line), goal);
    return true;
}

std::optional<LaneAssist::Help> LaneAssist::help(const RoadGraph* roads, GroundPoint at, float yawDeg,
                                                 float speed, int indicator) {
    if (!roads || speed < -0.5f) return std::nullopt;
    if (stepsToRetry_ > 0) {
        --stepsToRetry_;
        return std::nullopt;
    }
    const bool nearEnd = keeper_.hasLine() && keeper_.metresToGoal() < kReplanAhead;
    const bool lost = keeper_.hasLine() && keeper_.offLine() > kLost;
    // A new indicator changes the turn while the junction is still far enough ahead.
    bool newTurn = false;
    if (keeper_.hasLine() && indicator != plannedIndicator_ && plan_.size() > 1) {
        const std::optional<GroundPoint> junction = roads->nodePoint(plan_.front().to);
        const std::optional<GroundPoint> start = roads->nodePoint(plan_.front().from);
        if (junction && start) {
            // Still on the first street (nearer its end than its start is to it) and short of the turn.
            const float toJunction = std::hypot(junction->x - at.x, junction->z - at.z);
            const float length = std::hypot(junction->x - start->x, junction->z - start->z);
            newTurn = toJunction > kTurnCommitted && toJunction < length + kTurnCommitted;
        }
        if (!newTurn) plannedIndicator_ = indicator;  // too late for this junction: the next one
    }
    bool wanted = !keeper_.hasLine() || newTurn || lost;
    if (!wanted && nearEnd) {
        // Planned again once the bus is on the next street; at a dead end the plan stays.
        const std::optional<DirectedStreet> here = roads->streetAt(at, yawDeg);
        wanted = here && (plan_.empty() || *here != plan_.front());
    }
    if (wanted && !replan(*roads, at, yawDeg, indicator)) {
        plan_.clear();
        keeper_ = LaneKeeper{kAssistTuning};
        stepsToRetry_ = kRetrySteps;
        return std::nullopt;
    }
    const DriveCommand c = keeper_.drive(at, yawDeg, speed);
    if (keeper_.offLine() > kLost) {
        // Off every lane (on the grass, pushed aside): no help, and no plan every step.
        stepsToRetry_ = kRetrySteps;
        return std::nullopt;
    }
    return Help{c.steer, c.speed};
}

}  // namespace game
