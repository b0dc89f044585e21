#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"

namespace engine {

/// An ordered path of points that path movers follow, with events at points. The points are the
/// `points` list (metres, in this object's local space) or, when that list is empty, the world
/// positions of this object's children in order. With a `laneOffset` the path is the lane beside
/// those points (see makeLaneLoop); `closed` joins the last point to the first for that offset.
///
/// Events bind a point to a component operation by name, in the scene file:
///   "events": ["7:PassengerController.SitNow", "0:StopAndTurnArround"]
/// "INDEX:Type.Operation" calls that type's operation; "INDEX:Operation" the first component
/// with an operation of that name. The call goes to the object in `eventTargets` at the same
/// position in the list, or, where that is missing or empty, to the object of the mover that
/// reached the point, so one path can serve many movers. Operations take no argument, or take an
/// object (they are given the mover's object). A bad entry logs one line when the path wakes; an
/// operation missing on the target logs one line when the point is reached.
class WaypointPath final : public Component {
public:
    static void describe(Fields<WaypointPath>& fields);

    /// One parsed event binding.
    struct PointEvent {
        int point = 0;
        std::string typeName;  // empty: any component with the operation
        std::string operation;
        GameObject* target = nullptr;  // null: the mover's object
    };

    /// Number of points (0 for an empty path).
    [[nodiscard]] int pointCount() const;
    /// Point `index` in world metres; index is clamped into range. The origin for an empty path.
    [[nodiscard]] Vec3 point(int index) const;
    /// Every point in world metres, in order.
    [[nodiscard]] std::vector<Vec3> worldPoints() const;

    /// Replaces the points (local metres) from code; children are then no longer used.
    void setPoints(std::vector<Vec3> localPoints) { points_ = std::move(localPoints); }
    void setLaneOffset(float metres, bool closed) {
        laneOffset_ = metres;
        closed_ = closed;
    }

    /// Adds an event binding from code (same meaning as an "events" entry).
    void addEvent(PointEvent event);
    /// The bindings in force (the scene's entries that parsed, then those added from code).
    [[nodiscard]] const std::vector<PointEvent>& events() const;
    /// Calls every operation bound to `index`, in list order. `mover` is the object that reached
    /// the point. Targets are looked up at the call, so a handler may change or destroy things.
    void raiseEvents(int index, GameObject& mover) const;

    /// Raised when this path is destroyed, so that movers following it let go of it.
    Signal<> destroying;

private:
    void onAwake() override;
    void onDestroy() override { destroying.raise(); }
    void parseEvents() const;  // once, on first need: the path may wake after its movers
    void roadPoints(std::vector<Vec3>& out) const;
    [[nodiscard]] const std::vector<Vec3>& lane() const;  // with a laneOffset only

    std::vector<Vec3> points_;
    float laneOffset_ = 0.0f;
    bool closed_ = false;
    std::vector<std::string> events_;
    std::vector<GameObject*> eventTargets_;
    mutable std::vector<PointEvent> parsed_;
    mutable bool eventsParsed_ = false;
    mutable std::vector<Vec3> roadScratch_;  // the road's world points, read afresh on each ask
    mutable std::vector<Vec3> laneSource_;   // the world road points the lane below was built from
    mutable std::vector<Vec3> lane_;
    mutable float laneBuiltOffset_ = 0.0f;
    mutable bool laneBuiltClosed_ = false;
};

}  // namespace engine
