#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Result.h"

namespace game {

/// A point on the ground plane, metres (x east, z north).
struct GroundPoint {
    float x = 0.0f;
    float z = 0.0f;
};

/// One way along one street: from node `from` to node `to`, driven on the right-hand lane.
struct DirectedStreet {
    std::string from;
    std::string to;
    bool operator==(const DirectedStreet&) const = default;
    bool operator<(const DirectedStreet& o) const { return from != o.from ? from < o.from : to < o.to; }
};

/// The city's streets as the level generator exported them (content/roads.json): nodes at the
/// junctions, two-way streets between them, one lane each way `laneOffset` metres right of the
/// centre line. Plans routes that never turn round and turns them into lane polylines.
class RoadGraph {
public:
    using Nodes = std::map<std::string, GroundPoint>;

    /// Reads `file`; a failure of one line ("FILE: where: what") when it is missing or malformed.
    [[nodiscard]] static engine::Result<RoadGraph> load(const std::string& file);

    /// The streets to drive, first `start` and last `goal`, never taking a street in `avoid`
    /// and never turning round; empty when the goal cannot be reached.
    [[nodiscard]] std::vector<DirectedStreet> route(const DirectedStreet& start, const DirectedStreet& goal,
                                                    const std::set<DirectedStreet>& avoid) const;

    /// The lane line along `streets` with rounded corners at the junctions, a point every
    /// 2 m or so, from the start node of the first street to the end node of the last.
    [[nodiscard]] std::vector<GroundPoint> lanePolyline(const std::vector<DirectedStreet>& streets) const;

    /// The directed street whose lane passes nearest `p` heading within 45 degrees of `yawDeg`.
    [[nodiscard]] std::optional<DirectedStreet> streetAt(GroundPoint p, float yawDeg) const;

    /// The streets that go on from the end of `s` without turning round.
    [[nodiscard]] std::vector<DirectedStreet> onwardFrom(const DirectedStreet& s) const;
    /// The middle of the lane of `s`, where its station stands.
    [[nodiscard]] GroundPoint laneMiddle(const DirectedStreet& s) const;

    /// The streets of career level `level`'s stations (1-based level), in the order the stops
    /// are made; empty for an unknown level.
    [[nodiscard]] std::vector<DirectedStreet> stopsOf(int level) const;
    /// The streets career level `level` closes with roadworks, both ways.
    [[nodiscard]] std::set<DirectedStreet> closedIn(int level) const;
    /// Whether career level `level` ends in the parking bay on the lane of its last stop's
    /// street (halfway along it) rather than at a station.
    [[nodiscard]] bool endsInBay(int level) const;

    [[nodiscard]] float laneOffset() const { return laneOffset_; }
    [[nodiscard]] bool hasNode(const std::string& n) const { return nodes_.count(n) > 0; }
    /// Where junction `n` is; nullopt for an unknown node.
    [[nodiscard]] std::optional<GroundPoint> nodePoint(const std::string& n) const {
        const auto it = nodes_.find(n);
        return it == nodes_.end() ? std::nullopt : std::optional<GroundPoint>(it->second);
    }

private:
    [[nodiscard]] GroundPoint node(const std::string& n) const { return nodes_.at(n); }
    [[nodiscard]] float streetLength(const std::string& a, const std::string& b) const;

    Nodes nodes_;
    std::map<std::string, std::vector<std::string>> next_;  // neighbours of each node
    std::vector<std::vector<DirectedStreet>> stops_;        // per level, from level 1
    std::vector<std::set<DirectedStreet>> closed_;          // per level, from level 1
    std::vector<bool> bay_;                                 // per level, from level 1
    float laneOffset_ = 3.5f;
};

}  // namespace game
