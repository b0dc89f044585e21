#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Signal.h"

namespace engine {

class NavAgent;
class WaypointPath;

/// Walks a WaypointPath point by point by giving destinations to the NavAgent on the same
/// object, and raises the path's events at every point it reaches (the start point included).
/// Point indices are always the path's own order, also when running in reverse: a mover started
/// at point 6 in reverse goes 6, 5, ... 0. At the end of the path it stops (Once), goes round to
/// the other end (Loop), or turns back (PingPong). Its speed is the agent's speed.
/// With `moveOnStart` it starts by itself in its start step, unless code already called
/// startMove() or stop() on it (a passenger that is told to stand still when the scene starts
/// stays still whichever component starts first). When its path is destroyed it stops.
class PathMover final : public Component {
public:
    enum class LoopType { Once, Loop, PingPong };

    static void describe(Fields<PathMover>& fields);

    /// Starts from the start point in the set direction (again from there if already moving).
    /// Does nothing (one log line) without a path with points or without an agent.
    void startMove();
    /// Stops at once where it is; the next startMove begins from the start point again.
    void stop();
    /// Holds still but keeps its place on the path; resume() goes on to the same point.
    void pause();
    void resume();
    [[nodiscard]] bool isMoving() const { return moving_ && !paused_; }
    [[nodiscard]] bool isPaused() const { return moving_ && paused_; }

    /// The point index startMove begins at. Out-of-range values are clamped into the path when
    /// the move starts (with one log line), so -1 starts at point 0.
    [[nodiscard]] int startPoint() const { return startPoint_; }
    void setStartPoint(int index) { startPoint_ = index; }
    /// Whether startMove runs the path toward lower indices.
    [[nodiscard]] bool reverse() const { return reverse_; }
    void setReverse(bool on) { reverse_ = on; }
    [[nodiscard]] LoopType loopType() const { return loopType_; }
    void setLoopType(LoopType type) { loopType_ = type; }

    /// The index of the point the mover is heading for, or has just reached while that point's
    /// events run; -1 before the first start.
    [[nodiscard]] int currentPoint() const { return current_; }

    /// Sets the agent's speed in m/s: 0 stops the car where it is; a higher speed is reached at the
    /// agent's acceleration.
    void changeSpeed(float metresPerSecond);
    /// The agent's set speed in m/s (0 without an agent).
    [[nodiscard]] float speed() const;

    [[nodiscard]] WaypointPath* path() const { return path_; }
    /// Follows another path; takes effect at the next startMove.
    void setPath(WaypointPath* path);
    [[nodiscard]] NavAgent* agent() const { return agent_; }

private:
    void onAwake() override;
    void onStart() override;
    void onUpdate() override;

    void watchPath();  // follows the path's destruction (the field may be set by the loader)
    void headFor(int index);
    void reachPoint();
    [[nodiscard]] bool isFinalPoint(int index) const;

    WaypointPath* path_ = nullptr;
    bool moveOnStart_ = true;
    int startPoint_ = 0;
    bool reverse_ = false;
    LoopType loopType_ = LoopType::Once;

    NavAgent* agent_ = nullptr;
    int current_ = -1;
    int direction_ = 1;
    bool moving_ = false;
    bool paused_ = false;
    bool commanded_ = false;  // startMove or stop was called before the start step
    std::uint32_t runId_ = 0;
    WaypointPath* watched_ = nullptr;
    Connection pathGone_;  // increases on every start or stop, so a handler's restart is seen
};

}  // namespace engine
