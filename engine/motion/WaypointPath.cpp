/*
 * Supplies movers with world-space points and fires the operations bound to them. Points come from
 * the local list or from the children, and pass through a cached sideways lane when an offset is
 * set. Event texts are parsed once into parsed_, by whichever comes first of waking, adding a
 * binding or asking for the list, because a mover may reach a point before this path wakes.
 * raiseEvents() then finds the target component and operation by name at the moment of each call.
 * The caches are mutable so that const queries can fill them.
 */
#include "engine/motion/WaypointPath.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/motion/LaneLoop.h"

namespace engine {

void WaypointPath::describe(Fields<WaypointPath>& fields) {
    fields.field("points", &WaypointPath::points_)
        .field("laneOffset", &WaypointPath::laneOffset_)
        .field("closed", &WaypointPath::closed_)
        .field("events", &WaypointPath::events_)
        .field("eventTargets", &WaypointPath::eventTargets_);
}

// The result is not needed yet; parsing now reports bad entries at wake instead of when a mover
// first reaches a point.
void WaypointPath::onAwake() { parseEvents(); }

namespace {

bool isName(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

}  // namespace

void WaypointPath::addEvent(PointEvent event) {
    // Parsing first keeps the scene's entries ahead of those added from code, which sets the order
    // of the calls.
    parseEvents();
    parsed_.push_back(std::move(event));
}

const std::vector<WaypointPath::PointEvent>& WaypointPath::events() const {
    parseEvents();
    return parsed_;
}

void WaypointPath::parseEvents() const {
    if (eventsParsed_) return;
    eventsParsed_ = true;
    for (size_t i = 0; i < events_.size(); ++i) {
        const std::string_view text = events_[i];
        const size_t colon = text.find(':');
        PointEvent e;
        const char* begin = text.data();
        // Without a colon the range is empty, so from_chars reports an error and the entry is
        // rejected below.
        const char* end = begin + (colon == std::string_view::npos ? 0 : colon);
        auto [ptr, ec] = std::from_chars(begin, end, e.point);
        std::string_view call = colon == std::string_view::npos ? std::string_view{} : text.substr(colon + 1);
        // "7:PassengerController.SitNow" gives point 7, that type and SitNow. Only the first dot
        // splits, so a second one stays in the operation and isName() rejects it.
        const size_t dot = call.find('.');
        if (dot != std::string_view::npos) {
            e.typeName = std::string(call.substr(0, dot));
            call = call.substr(dot + 1);
        }
        e.operation = std::string(call);
        // An entry such as "7:.SitNow" has to fail here, because an empty typeName would later
        // mean any component.
        const bool typeOk = dot == std::string_view::npos || isName(e.typeName);
        // ptr != end rejects trailing characters, as in "7a:SitNow", where from_chars succeeds
        // after reading just the 7.
        if (colon == std::string_view::npos || ec != std::errc() || ptr != end || e.point < 0 || !typeOk ||
            !isName(e.operation)) {
            Log::write("WaypointPath " + gameObject().path() + ": event " + std::to_string(i) + " \"" +
                       events_[i] + "\" is not INDEX:Operation or INDEX:Type.Operation; ignored");
            continue;
        }
        // Indexed by the entry's place in events_, not in parsed_, so a rejected entry does not
        // shift the targets of those after it.
        e.target = i < eventTargets_.size() ? eventTargets_[i] : nullptr;
        parsed_.push_back(std::move(e));
    }
}

void WaypointPath::roadPoints(std::vector<Vec3>& out) const {
    // clear() keeps the capacity, which is what lets lane() reuse its scratch vector without
    // allocating.
    out.clear();
    const Transform& t = transform();
    if (!points_.empty()) {
        out.reserve(points_.size());
        // List points are local and follow this object's transform; the children's positions below
        // are already in world space.
        for (Vec3 p : points_) out.push_back(t.transformPoint(p));
    } else {
        out.reserve(gameObject().children().size());
        for (const auto& child : gameObject().children()) out.push_back(child->transform().position());
    }
}

const std::vector<Vec3>& WaypointPath::lane() const {
    // Movers ask for the lane at every point they reach; rebuild it only when its road moved.
    // The road is read into storage kept for it, so asking allocates nothing while it stays.
    roadPoints(roadScratch_);
    // The points are compared in world space, so moving this object or a child triggers a rebuild
    // just as editing the list does. The returned reference shows the new lane after a rebuild, so
    // callers should copy what they want to keep.
    if (roadScratch_ != laneSource_ || laneOffset_ != laneBuiltOffset_ || closed_ != laneBuiltClosed_) {
        laneSource_ = roadScratch_;
        laneBuiltOffset_ = laneOffset_;
        laneBuiltClosed_ = closed_;
        lane_ = makeLaneLoop(laneSource_, laneOffset_, closed_);
    }
    return lane_;
}

std::vector<Vec3> WaypointPath::worldPoints() const {
    if (laneOffset_ != 0.0f) return lane();
    std::vector<Vec3> out;
    roadPoints(out);
    return out;
}

int WaypointPath::pointCount() const {
    return static_cast<int>(points_.empty() ? gameObject().children().size() : points_.size());
}

// Stays in step with pointCount(): makeLaneLoop() returns one point for each road point, so an
// index clamped to the count is also valid in the lane.
Vec3 WaypointPath::point(int index) const {
    const int count = pointCount();
    if (count == 0) return transform().position();
    index = std::clamp(index, 0, count - 1);
    if (laneOffset_ != 0.0f) return lane()[static_cast<size_t>(index)];
    if (!points_.empty()) return transform().transformPoint(points_[static_cast<size_t>(index)]);
    return gameObject().child(index)->transform().position();
}

void WaypointPath::raiseEvents(int index, GameObject& mover) const {
    // A copy: a handler may add bindings or change the path while the list is walked.
    const std::vector<PointEvent> bound = events();
    for (const PointEvent& e : bound) {
        if (e.point != index) continue;
        // The target is chosen for each binding, so one event list can act on a fixed object at
        // one point and on the arriving mover at another.
        GameObject* target = e.target ? e.target : &mover;
        const OperationInfo* op = nullptr;
        Component* component = nullptr;
        if (!e.typeName.empty()) {
            component = target->getComponent(e.typeName);
            if (component) op = component->type().findOperation(e.operation);
        } else {
            // The first component that has the operation wins, in the order the target holds them;
            // later ones with the same operation are not called.
            for (const auto& c : target->components()) {
                if (c->type().findOperation(e.operation)) {
                    component = c.get();
                    op = c->type().findOperation(e.operation);
                    break;
                }
            }
        }
        const std::string what = e.typeName.empty() ? e.operation : e.typeName + "." + e.operation;
        // Reached both when the named component is absent and when it lacks the operation. The
        // remaining bindings still run.
        if (!op) {
            Log::write("WaypointPath " + gameObject().path() + ": point " + std::to_string(index) + ": " +
                       target->path() + " has no operation " + what);
            continue;
        }
        if (op->arg == ArgKind::None) {
            op->call(*component, Value{});
        } else if (op->arg == ArgKind::Object) {
            // The argument is the mover even when the call goes to another target, so that target
            // can tell who arrived.
            op->call(*component, Value(&mover));
        } else {
            Log::write("WaypointPath " + gameObject().path() + ": point " + std::to_string(index) + ": " +
                       what + " needs an argument a path event cannot give");
        }
    }
}

}  // namespace engine
