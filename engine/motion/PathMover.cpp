/*
 * Turns a path into a series of NavAgent destinations. startMove() picks the first point and
 * headFor() sends the agent there; each update then polls hasArrived(), and reachPoint() raises
 * that point's events before choosing the next one. The events can call back into this mover, so
 * runId_ changes on every start and stop, and reachPoint() compares it to notice that its run is
 * over. path_ is a plain pointer that may be set from outside, so watchPath() keeps a connection
 * to the current path's destroying signal and drops the pointer when it fires.
 */
#include "engine/motion/PathMover.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/motion/NavAgent.h"
#include "engine/motion/WaypointPath.h"

namespace engine {

void PathMover::describe(Fields<PathMover>& fields) {
    fields.field("path", &PathMover::path_)
        .field("moveOnStart", &PathMover::moveOnStart_)
        .field("startPoint", &PathMover::startPoint_)
        .field("reverse", &PathMover::reverse_)
        .enumField("loopType", &PathMover::loopType_, {"once", "loop", "pingPong"})
        .call("StartMove", &PathMover::startMove)
        .call("Stop", &PathMover::stop)
        .call("Pause", &PathMover::pause)
        .call("Resume", &PathMover::resume)
        .call("ChangeSpeed", &PathMover::changeSpeed)
        .call("SetStartPoint", &PathMover::setStartPoint)
        .call("SetReverse", &PathMover::setReverse);
}

void PathMover::onAwake() {
    agent_ = getComponent<NavAgent>();
    watchPath();
}

void PathMover::onStart() {
    // commanded_ is set even by a startMove() that found no path or agent, so that also prevents
    // the automatic start.
    if (moveOnStart_ && !commanded_) startMove();
}

void PathMover::setPath(WaypointPath* path) {
    path_ = path;
    watchPath();
}

// Cheap to call every frame: it returns at once unless path_ differs from the path already being
// watched.
void PathMover::watchPath() {
    if (watched_ == path_) return;
    watched_ = path_;
    if (!path_) {
        pathGone_.disconnect();
        return;
    }
    pathGone_ = path_->destroying.connect([this] {
        // Needs only the agent, not the path being destroyed. It also sets commanded_, so a path
        // lost before the start step cancels the automatic start.
        stop();
        path_ = nullptr;
        watched_ = nullptr;
        pathGone_.disconnect();
    });
}

void PathMover::startMove() {
    commanded_ = true;
    watchPath();
    // The move may be requested before onAwake() has looked up the agent.
    if (!agent_) agent_ = getComponent<NavAgent>();
    const int count = path_ ? path_->pointCount() : 0;
    if (!agent_ || count == 0) {
        Log::write("PathMover " + gameObject().path() + ": " +
                   (agent_ ? "no path with points" : "no NavAgent") + " to move along");
        return;
    }
    int start = startPoint_;
    if (start < 0 || start >= count) {
        start = std::clamp(start, 0, count - 1);
        Log::write("PathMover " + gameObject().path() + ": start point " + std::to_string(startPoint_) +
                   " is outside the path's " + std::to_string(count) + " points; starting at " +
                   std::to_string(start));
    }
    ++runId_;
    direction_ = reverse_ ? -1 : 1;
    moving_ = true;
    paused_ = false;
    // A pause leaves the agent stopped, and setDestination() does not clear that.
    agent_->setIsStopped(false);
    headFor(start);
}

void PathMover::stop() {
    commanded_ = true;
    ++runId_;
    moving_ = false;
    paused_ = false;
    if (agent_) {
        agent_->resetPath();
        agent_->setIsStopped(false);
    }
}

void PathMover::pause() {
    if (!moving_) return;
    paused_ = true;
    if (agent_) agent_->setIsStopped(true);
}

void PathMover::resume() {
    if (!moving_ || !paused_) return;
    paused_ = false;
    if (agent_) agent_->setIsStopped(false);
}

void PathMover::changeSpeed(float metresPerSecond) {
    if (!agent_) agent_ = getComponent<NavAgent>();
    if (agent_) agent_->setSpeed(metresPerSecond);
}

float PathMover::speed() const { return agent_ ? agent_->speed() : 0.0f; }

// The end depends on the direction of travel: with 7 points it is index 6 going forward and 0 in
// reverse. path_ must not be null, and direction_ must be set before headFor() asks.
bool PathMover::isFinalPoint(int index) const {
    if (loopType_ != LoopType::Once) return false;
    const int last = direction_ > 0 ? path_->pointCount() - 1 : 0;
    return index == last;
}

void PathMover::headFor(int index) {
    current_ = index;
    // Between points the agent keeps its speed; it brakes only where the path ends.
    agent_->setAutoBraking(isFinalPoint(index));
    agent_->setDestination(path_->point(index));
}

void PathMover::onUpdate() {
    watchPath();  // the path field may have been set from outside since the last frame
    if (!moving_ || paused_ || !agent_ || !path_) return;
    // At most one point is handled per update, however close together the points lie.
    if (agent_->hasArrived()) reachPoint();
}

void PathMover::reachPoint() {
    const std::uint32_t run = runId_;
    path_->raiseEvents(current_, gameObject());
    // A handler may have stopped, restarted or disabled this mover, or removed its path.
    if (run != runId_ || !moving_ || !path_) return;

    // Counted after the events, because a handler may have changed the points.
    const int count = path_->pointCount();
    if (count == 0) {
        stop();
        return;
    }
    if (count == 1) {
        moving_ = false;  // a single point: nowhere to loop or turn to
        return;
    }
    // With 4 points, going forward from point 3 gives 4, which is out of range: Loop goes on to 0,
    // PingPong turns round to 2.
    int next = current_ + direction_;
    if (next < 0 || next >= count) {
        switch (loopType_) {
            case LoopType::Once:
                moving_ = false;  // stays on the last point; the agent has braked there
                return;
            case LoopType::Loop:
                next = direction_ > 0 ? 0 : count - 1;
                break;
            case LoopType::PingPong:
                direction_ = -direction_;
                // The clamp matters if the path has shrunk: at point 5 going forward with 3 points
                // left, turning back gives 4, which becomes 2.
                next = std::clamp(current_ + direction_, 0, count - 1);
                break;
        }
    }
    // A handler that only paused the mover does not end the run. The next destination is still set
    // here, the agent stays stopped, and resume() then sends it there.
    headFor(next);
}

}  // namespace engine
