#pragma once

#include <optional>
#include <vector>

#include "game/driving/LaneKeeper.h"
#include "game/driving/RoadGraph.h"

namespace game {

/// Assisted steering: keeps a bus in the right-hand lane of the street it is on while the
/// player works the pedals, and at a junction takes the street the indicator asks for (left or
/// right; without one, the straightest way on). It steers with the autopilot's lane keeping
/// (LaneKeeper) and asks for no more speed than a bend ahead allows. Planning happens once a
/// street (and when the indicator changes), not every step.
class LaneAssist {
public:
    /// No speed of its own on a straight (the player's pedals decide), a slow bend, and the
    /// line held closely through it.
    static constexpr LaneKeeper::Tuning kAssistTuning{.cruise = 1000.0f,
                                                      .corner = 4.0f,
                                                      .arrive = 4.0f,
                                                      .lookahead = 2.0f,
                                                      .lookaheadPerSpeed = 0.7f,
                                                      .minLookahead = 4.0f};

    /// What the assistant wants this step.
    struct Help {
        float steer = 0.0f;     ///< -1 (left) .. 1 (right)
        float maxSpeed = 0.0f;  ///< m/s the lane ahead allows
    };

    /// The help for a bus at `at` heading `yawDeg` (clockwise from +Z) at `speed` m/s (negative
    /// reversing) with `indicator` -1 left, 0 none, 1 right; nullopt where it cannot help: off
    /// the roads, reversing, or without a graph.
    [[nodiscard]] std::optional<Help> help(const RoadGraph* roads, GroundPoint at, float yawDeg, float speed,
                                           int indicator);
    /// Forgets the plan (a new level, the bus put elsewhere).
    void reset();

    /// The streets planned now: the one the bus is on, then the one it turns into.
    [[nodiscard]] const std::vector<DirectedStreet>& plan() const { return plan_; }

private:
    bool replan(const RoadGraph& roads, GroundPoint at, float yawDeg, int indicator);
    [[nodiscard]] static float headingOfStreet(const RoadGraph& roads, const DirectedStreet& s);
    [[nodiscard]] static DirectedStreet choose(const RoadGraph& roads, const DirectedStreet& from,
                                               const std::vector<DirectedStreet>& ways, int indicator);

    LaneKeeper keeper_{kAssistTuning};
    std::vector<DirectedStreet> plan_;
    int plannedIndicator_ = 0;
    int stepsToRetry_ = 0;  // steps before a failed plan is tried again
};

}  // namespace game
