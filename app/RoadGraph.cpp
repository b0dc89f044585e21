/*
 * Reads a street network from a JSON file and answers questions about driving on it. Streets are
 * straight lines between named nodes; each one listed can be driven both ways, and each way has
 * its own lane, laneOffset_ to the right of that line. load() fills the graph, and the methods
 * after it only read it. route() finds a chain of directed streets, lanePolyline() turns such a
 * chain into points to follow, and streetAt() goes the other way, from a position and heading to a
 * street.
 */
#include "app/RoadGraph.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <queue>

namespace app {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kCornerReach = 11.0f;  // m before and after a junction where a turn bends

struct Dir {
    float x, z;
};

// Two equal points have no direction, so +Z stands in and the division by zero is avoided.
Dir unit(GroundPoint a, GroundPoint b) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float len = std::hypot(dx, dz);
    return len > 0.0f ? Dir{dx / len, dz / len} : Dir{0.0f, 1.0f};
}

// The right of a heading (x, z) on the ground, with yaw clockwise from +Z seen from above.
Dir rightOf(Dir d) { return {d.z, -d.x}; }

GroundPoint offset(GroundPoint p, Dir d, float by) { return {p.x + d.x * by, p.z + d.z * by}; }

// Divides the line into equal steps of at least 2 m, or a single step when it is shorter: 5 m
// gives two steps of 2.5 m. The start point is added only to an empty list, since otherwise the
// piece before has already ended there.
void appendLine(std::vector<GroundPoint>& out, GroundPoint a, GroundPoint b) {
    const float len = std::hypot(b.x - a.x, b.z - a.z);
    const int steps = std::max(1, static_cast<int>(len / 2.0f));
    for (int i = out.empty() ? 0 : 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        out.push_back({a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t});
    }
}

// A quadratic curve from a to c bending toward the corner b.
void appendCorner(std::vector<GroundPoint>& out, GroundPoint a, GroundPoint b, GroundPoint c) {
    constexpr int kSteps = 10;
    // Starts at 1 because the straight before the curve has already added a; the last step lands
    // exactly on c.
    for (int i = 1; i <= kSteps; ++i) {
        const float t = static_cast<float>(i) / kSteps, u = 1.0f - t;
        out.push_back(
            {u * u * a.x + 2 * u * t * b.x + t * t * c.x, u * u * a.z + 2 * u * t * b.z + t * t * c.z});
    }
}

}  // namespace

std::optional<RoadGraph> RoadGraph::load(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read the road graph " + file;
        return std::nullopt;
    }
    // With exceptions switched off here, a syntax error gives a discarded value, which the next
    // test catches together with missing keys. Wrong types further in do throw and end in the
    // catch below.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.contains("nodes") || !j.contains("edges")) {
        error = file + ": not a road graph (nodes and edges expected)";
        return std::nullopt;
    }
    RoadGraph g;
    try {
        g.laneOffset_ = j.value("laneOffset", 3.5f);
        for (auto& [name, p] : j["nodes"].items())
            g.nodes_[name] = {p.at(0).get<float>(), p.at(1).get<float>()};
        // Needs the nodes read first, as each end of a street is checked against them.
        for (auto& e : j["edges"]) {
            const std::string a = e.at(0), b = e.at(1);
            if (!g.nodes_.count(a) || !g.nodes_.count(b)) {
                error = file + ": a street names an unknown node";
                return std::nullopt;
            }
            // One entry in the file opens the street in both directions.
            g.next_[a].push_back(b);
            g.next_[b].push_back(a);
        }
        for (auto& level : j.value("levels", nlohmann::json::array())) {
            std::vector<DirectedStreet> stops;
            for (auto& st : level.at("stops"))
                stops.push_back({st.at(0).get<std::string>(), st.at(1).get<std::string>()});
            g.stops_.push_back(std::move(stops));
            std::set<DirectedStreet> closed;
            for (auto& st : level.value("closed", nlohmann::json::array())) {
                const std::string a = st.at(0), b = st.at(1);
                // A closure likewise bars both directions.
                closed.insert({a, b});
                closed.insert({b, a});
            }
            // stops_, closed_ and bay_ each grow by one entry per level, so the same index means
            // the same level in all three.
            g.closed_.push_back(std::move(closed));
            g.bay_.push_back(level.value("bay", false));
        }
    } catch (const nlohmann::json::exception& ex) {
        error = file + ": " + ex.what();
        return std::nullopt;
    }
    return g;
}

float RoadGraph::streetLength(const std::string& a, const std::string& b) const {
    const GroundPoint p = node(a), q = node(b);
    return std::hypot(q.x - p.x, q.z - p.z);
}

// The streets that can follow s without turning round. A dead end gives an empty list.
std::vector<DirectedStreet> RoadGraph::onwardFrom(const DirectedStreet& s) const {
    std::vector<DirectedStreet> out;
    auto it = next_.find(s.to);
    if (it == next_.end()) return out;
    for (const std::string& n : it->second)
        if (n != s.from) out.push_back({s.to, n});
    return out;
}

GroundPoint RoadGraph::laneMiddle(const DirectedStreet& s) const {
    const GroundPoint a = node(s.from), b = node(s.to);
    const GroundPoint mid{(a.x + b.x) / 2, (a.z + b.z) / 2};
    return offset(mid, rightOf(unit(a, b)), laneOffset_);
}

// Levels count from 1, so level 1 is entry 0; a number outside the file's levels gives an empty
// list.
std::vector<DirectedStreet> RoadGraph::stopsOf(int level) const {
    if (level < 1 || level > static_cast<int>(stops_.size())) return {};
    return stops_[static_cast<size_t>(level - 1)];
}

bool RoadGraph::endsInBay(int level) const {
    return level >= 1 && level <= static_cast<int>(bay_.size()) && bay_[static_cast<size_t>(level - 1)];
}

std::set<DirectedStreet> RoadGraph::closedIn(int level) const {
    if (level < 1 || level > static_cast<int>(closed_.size())) return {};
    return closed_[static_cast<size_t>(level - 1)];
}

// Dijkstra's search over directed streets rather than nodes, because the ban on turning round
// depends on the street one arrives by. The cost is the length of the streets after start, goal
// included. The result runs from start to goal, both included, and is empty when goal can't be
// reached.
std::vector<DirectedStreet> RoadGraph::route(const DirectedStreet& start, const DirectedStreet& goal,
                                             const std::set<DirectedStreet>& avoid) const {
    if (start == goal) return {start};
    using Item = std::pair<float, DirectedStreet>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    std::map<DirectedStreet, float> best{{start, 0.0f}};
    std::map<DirectedStreet, DirectedStreet> cameFrom;
    open.push({0.0f, start});
    while (!open.empty()) {
        auto [d, s] = open.top();
        open.pop();
        if (s == goal) break;
        // A street is queued again when a shorter way to it turns up; the older, longer entry is
        // dropped here.
        if (d > best[s]) continue;
        auto it = next_.find(s.to);
        if (it == next_.end()) continue;
        for (const std::string& n : it->second) {
            if (n == s.from) continue;  // no turning round
            DirectedStreet t{s.to, n};
            // The goal may be entered even when it is in avoid; the start is never tested against
            // it.
            if (avoid.count(t) && !(t == goal)) continue;
            const float nd = d + streetLength(t.from, t.to);
            auto b = best.find(t);
            if (b == best.end() || nd < b->second) {
                best[t] = nd;
                cameFrom[t] = s;
                open.push({nd, t});
            }
        }
    }
    // start never gets a predecessor, since no way back to it costs less than 0, so following
    // cameFrom from goal ends there.
    if (!cameFrom.count(goal)) return {};
    std::vector<DirectedStreet> path{goal};
    while (!(path.back() == start)) path.push_back(cameFrom.at(path.back()));
    std::reverse(path.begin(), path.end());
    return path;
}

std::vector<GroundPoint> RoadGraph::lanePolyline(const std::vector<DirectedStreet>& streets) const {
    std::vector<GroundPoint> out;
    for (size_t i = 0; i < streets.size(); ++i) {
        const GroundPoint a = node(streets[i].from), b = node(streets[i].to);
        const Dir d = unit(a, b);
        const Dir r = rightOf(d);
        const GroundPoint laneA = offset(a, r, laneOffset_), laneB = offset(b, r, laneOffset_);
        // The cross product of two unit headings is the sine of the angle between them, so above
        // 0.5 means a turn of more than 30 degrees. Gentler joints get no curve. bendOut applies
        // the same test to the next pair, so both streets at a junction agree on whether it bends.
        const bool bendIn = i > 0 && std::fabs(unit(node(streets[i - 1].from), a).x * d.z -
                                               unit(node(streets[i - 1].from), a).z * d.x) > 0.5f;
        const bool bendOut =
            i + 1 < streets.size() && std::fabs(d.x * unit(b, node(streets[i + 1].to)).z -
                                                d.z * unit(b, node(streets[i + 1].to)).x) > 0.5f;
        const GroundPoint from = bendIn ? offset(laneA, d, kCornerReach) : laneA;
        const GroundPoint to = bendOut ? offset(laneB, d, -kCornerReach) : laneB;
        appendLine(out, from, to);
        if (bendOut) {
            const Dir d2 = unit(b, node(streets[i + 1].to));
            const Dir r2 = rightOf(d2);
            // Where this lane meets the next one: the corner the curve bends toward.
            const GroundPoint next = offset(b, r2, laneOffset_);
            // Solves for the distance t along d from laneB to the next lane's line. Heading +Z
            // into a junction at (0, 0) and turning right to +X with an offset of 3.5: laneB is
            // (3.5, 0), next is (0, -3.5), det is 1 and t is -3.5, so the corner is (3.5, -3.5).
            // det can't be near zero, as its size is the sine that passed the bendOut test.
            const float det = d.x * (-d2.z) - d.z * (-d2.x);
            const float t = ((next.x - laneB.x) * (-d2.z) - (next.z - laneB.z) * (-d2.x)) / det;
            const GroundPoint corner = offset(laneB, d, t);
            // Ends where the next street's shortened straight begins, so the two pieces join
            // without a gap.
            appendCorner(out, to, corner, offset(next, d2, kCornerReach));
        }
    }
    return out;
}

std::optional<DirectedStreet> RoadGraph::streetAt(GroundPoint p, float yawDeg) const {
    const Dir h{std::sin(yawDeg * kPi / 180.0f), std::cos(yawDeg * kPi / 180.0f)};
    std::optional<DirectedStreet> best;
    float bestDist = 1e9f;
    for (const auto& [a, ns] : next_) {
        for (const std::string& b : ns) {
            const Dir d = unit(node(a), node(b));
            // Keeps streets heading within about 45 degrees of the yaw, which also tells the two
            // directions of one street apart. If none qualifies, the result is empty.
            if (d.x * h.x + d.z * h.z < 0.7f) continue;
            const GroundPoint la = offset(node(a), rightOf(d), laneOffset_);
            const float len = streetLength(a, b);
            const float along = std::clamp((p.x - la.x) * d.x + (p.z - la.z) * d.z, 0.0f, len);
            // Clamping along to the street's length makes this the distance to the lane itself,
            // not to its endless extension.
            const float dist = std::hypot(la.x + d.x * along - p.x, la.z + d.z * along - p.z);
            if (dist < bestDist) {
                bestDist = dist;
                best = DirectedStreet{a, b};
            }
        }
    }
    return best;
}

}  // namespace app
