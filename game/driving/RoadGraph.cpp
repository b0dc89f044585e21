/*
 * Loads a town's streets from JSON and answers where the lanes run and how to get from one street
 * to another. load() checks the nodes first, then the edges and levels that name them, and gives
 * up at the first fault, so a graph it returns has only known nodes in its streets. Each edge is
 * stored in both directions, and the queries work on directed streets, whose lane lies laneOffset_
 * to the right of travel. Routing yields a chain of such streets, which lanePolyline() turns into
 * points to drive along.
 */
#include "game/driving/RoadGraph.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <queue>
#include <set>

#include "engine/scene_io/ContentLibrary.h"
#include "engine/scene_io/ErrorList.h"
#include "engine/scene_io/JsonDocument.h"
#include "engine/scene_io/JsonPath.h"

namespace game {
namespace {

constexpr float kPi = 3.14159265358979f;
// The straight part of a lane stops this far short of the junction and the next one starts this
// far beyond it; the curve fills the gap, so both sides must use the same value.
constexpr float kCornerReach = 11.0f;  // m before and after a junction where a turn bends

struct Dir {
    float x, z;
};

// Two equal points give +Z instead of a division by zero.
Dir unit(GroundPoint a, GroundPoint b) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float len = std::hypot(dx, dz);
    return len > 0.0f ? Dir{dx / len, dz / len} : Dir{0.0f, 1.0f};
}

// The right of a heading (x, z) on the ground, with yaw clockwise from +Z seen from above.
Dir rightOf(Dir d) { return {d.z, -d.x}; }

GroundPoint offset(GroundPoint p, Dir d, float by) { return {p.x + d.x * by, p.z + d.z * by}; }

// Points lie about two metres apart: 7 m gives 3 steps of 2.33 m. When out already holds points, a
// is left out, since the line so far ends there or close by and a repeated point would have no
// heading to the next.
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
    // Starts at 1 because the straight before it has already added a.
    constexpr int kSteps = 10;
    for (int i = 1; i <= kSteps; ++i) {
        const float t = static_cast<float>(i) / kSteps, u = 1.0f - t;
        out.push_back(
            {u * u * a.x + 2 * u * t * b.x + t * t * c.x, u * u * a.z + 2 * u * t * b.z + t * t * c.z});
    }
}

}  // namespace

namespace {

// Reads the road graph with the engine's bounded JSON reader; every fault is one line in the
// form the content check uses for scenes: "file: /json/pointer: what is wrong".
class GraphReader {
public:
    explicit GraphReader(const std::string& file) : file_(file) {}

    // Keeps only the first fault. It always returns false, so a check can report and fail in one
    // expression.
    bool fail(const engine::JsonPath& at, const std::string& what) {
        if (error_.empty()) error_ = file_ + ": " + at.str() + ": " + what;
        return false;
    }
    [[nodiscard]] const std::string& error() const { return error_; }

    // The range is checked on the double, before the narrowing to float.
    bool number(engine::Json j, const engine::JsonPath& at, float& out) {
        const double d = j.number();
        if (!j.isNumber() || !std::isfinite(d) || std::fabs(d) > kMaxCoordinate)
            return fail(
                at, "expected a number within " + std::to_string(static_cast<int>(kMaxCoordinate)) + " m");
        out = static_cast<float>(d);
        return true;
    }
    bool point(engine::Json j, const engine::JsonPath& at, GroundPoint& out) {
        if (!j.isArray() || j.size() != 2) return fail(at, "expected [x, z]");
        return number(j[0], at / std::size_t{0}, out.x) && number(j[1], at / std::size_t{1}, out.z);
    }
    // Needs the complete node table, so it can only run once all nodes are read. out may hold
    // unknown names after a failure.
    bool street(engine::Json j, const engine::JsonPath& at, const RoadGraph::Nodes& nodes,
                DirectedStreet& out) {
        if (!j.isArray() || j.size() != 2 || !j[0].isString() || !j[1].isString())
            return fail(at, "expected [from node, to node]");
        out = {std::string(j[0].string()), std::string(j[1].string())};
        for (const std::string* n : {&out.from, &out.to})
            if (!nodes.count(*n)) return fail(at, "unknown node '" + *n + "'");
        return true;
    }
    bool list(engine::Json j, const engine::JsonPath& at, std::size_t most) {
        if (!j.isArray()) return fail(at, "expected a list");
        if (j.size() > most)
            return fail(at, "a list of " + std::to_string(j.size()) + " elements: at most " +
                                std::to_string(most) + " are taken");
        return true;
    }

    // A town of a few hundred junctions; nothing plans on more.
    static constexpr std::size_t kMaxNodes = 4096;
    static constexpr std::size_t kMaxStreets = 16384;
    static constexpr std::size_t kMaxLevels = 100;
    static constexpr double kMaxCoordinate = 100000.0;

private:
    // A reference, so the string handed to the constructor must outlive the reader.
    const std::string& file_;
    std::string error_;
};

}  // namespace

engine::Result<RoadGraph> RoadGraph::load(const std::string& file) {
    engine::ErrorList errors;
    const std::unique_ptr<engine::JsonDocument> doc = engine::ContentLibrary::readFile(file, errors);
    if (!doc) return engine::Failure{errors.messages().front()};
    GraphReader r(file);
    const engine::JsonPath top;
    const engine::Json root = doc->root();
    const engine::Json nodes = root.find("nodes"), edges = root.find("edges");
    RoadGraph g;
    // From here ok guards every step: once it is false the remaining loops and checks fall through
    // to the single failure return at the end.
    bool ok = root.isObject() || r.fail(top, "expected an object with nodes and edges");
    if (ok && !nodes.isObject()) ok = r.fail(top / "nodes", "expected an object of named points");
    if (ok && nodes.size() > GraphReader::kMaxNodes)
        ok = r.fail(top / "nodes", "more than " + std::to_string(GraphReader::kMaxNodes) + " nodes");
    for (std::size_t i = 0; ok && i < nodes.size(); ++i)
        ok = r.point(nodes[i], top / "nodes" / nodes[i].key(), g.nodes_[std::string(nodes[i].key())]);
    if (ok) ok = r.list(edges, top / "edges", GraphReader::kMaxStreets);
    for (std::size_t i = 0; ok && i < edges.size(); ++i) {
        DirectedStreet e;
        ok = r.street(edges[i], top / "edges" / i, g.nodes_, e);
        if (!ok) break;
        // An edge [A, B] can be driven both ways: B becomes a neighbour of A, and A of B.
        g.next_[e.from].push_back(e.to);
        g.next_[e.to].push_back(e.from);
    }
    // Optional: without it the member keeps its initial value.
    if (const engine::Json lane = root.find("laneOffset"); ok && lane)
        ok = r.number(lane, top / "laneOffset", g.laneOffset_);
    const engine::Json levels = root.find("levels");
    if (ok && levels) ok = r.list(levels, top / "levels", GraphReader::kMaxLevels);
    const engine::JsonPath levelsAt = top / "levels";  // (a path keeps a pointer to its parent)
    for (std::size_t k = 0; ok && k < levels.size(); ++k) {
        const engine::JsonPath at = levelsAt / k;
        const engine::Json level = levels[k];
        if (!level.isObject()) {
            ok = r.fail(at, "expected an object with stops");
            break;
        }
        const engine::Json stops = level.find("stops"), closed = level.find("closed"),
                           bay = level.find("bay");
        std::vector<DirectedStreet> stopList;
        std::set<DirectedStreet> closedSet;
        ok = r.list(stops, at / "stops", GraphReader::kMaxStreets);
        for (std::size_t i = 0; ok && i < stops.size(); ++i) {
            DirectedStreet s;
            ok = r.street(stops[i], at / "stops" / i, g.nodes_, s);
            stopList.push_back(std::move(s));
        }
        if (ok && closed) ok = r.list(closed, at / "closed", GraphReader::kMaxStreets);
        for (std::size_t i = 0; ok && i < closed.size(); ++i) {
            DirectedStreet s;
            ok = r.street(closed[i], at / "closed" / i, g.nodes_, s);
            // A closed street is closed in both directions. The reversed copy has to go in first,
            // because the next line moves the names out of s.
            closedSet.insert({s.to, s.from});
            closedSet.insert(std::move(s));
        }
        if (ok && bay && !bay.isBool()) ok = r.fail(at / "bay", "expected true or false");
        // The three lists grow together, so level n is at index n - 1 in each of them.
        g.stops_.push_back(std::move(stopList));
        g.closed_.push_back(std::move(closedSet));
        g.bay_.push_back(bay.boolean());
    }
    if (!ok) return engine::Failure{r.error()};
    return g;
}

// Straight distance between the junctions; lane offset and rounded corners are not counted.
float RoadGraph::streetLength(const std::string& a, const std::string& b) const {
    const GroundPoint p = node(a), q = node(b);
    return std::hypot(q.x - p.x, q.z - p.z);
}

// Leaves out the way back, so a dead end gives an empty list.
std::vector<DirectedStreet> RoadGraph::onwardFrom(const DirectedStreet& s) const {
    std::vector<DirectedStreet> out;
    auto it = next_.find(s.to);
    if (it == next_.end()) return out;
    for (const std::string& n : it->second)
        if (n != s.from) out.push_back({s.to, n});
    return out;
}

// With an offset of 3, the street from (0, 0) to (0, 100) gives (3, 50), and the same street
// driven the other way gives (-3, 50).
GroundPoint RoadGraph::laneMiddle(const DirectedStreet& s) const {
    const GroundPoint a = node(s.from), b = node(s.to);
    const GroundPoint mid{(a.x + b.x) / 2, (a.z + b.z) / 2};
    return offset(mid, rightOf(unit(a, b)), laneOffset_);
}

// Levels count from 1; a number outside the list gives no stops.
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

// Dijkstra's search over directed streets instead of junctions, because the ban on turning round
// depends on the street one arrives by. The cost is the length of every street after start, goal
// included. An empty result means goal cannot be reached.
std::vector<DirectedStreet> RoadGraph::route(const DirectedStreet& start, const DirectedStreet& goal,
                                             const std::set<DirectedStreet>& avoid) const {
    // The search records no predecessor for start, so without this case the result would be empty.
    if (start == goal) return {start};
    using Item = std::pair<float, DirectedStreet>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    // With start at 0 nothing can improve on it, so it never gets a predecessor and the walk back
    // from goal ends there.
    std::map<DirectedStreet, float> best{{start, 0.0f}};
    std::map<DirectedStreet, DirectedStreet> cameFrom;
    open.push({0.0f, start});
    while (!open.empty()) {
        auto [d, s] = open.top();
        open.pop();
        if (s == goal) break;
        // The queue cannot lower an entry's cost, so a better one is pushed beside it and the
        // outdated one is dropped here.
        if (d > best[s]) continue;
        auto it = next_.find(s.to);
        if (it == next_.end()) continue;
        for (const std::string& n : it->second) {
            if (n == s.from) continue;  // no turning round
            DirectedStreet t{s.to, n};
            // A goal on the avoid list may still be entered, and start is not checked against it.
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
    if (!cameFrom.count(goal)) return {};
    std::vector<DirectedStreet> path{goal};
    while (!(path.back() == start)) path.push_back(cameFrom.at(path.back()));
    std::reverse(path.begin(), path.end());
    return path;
}

// Each street must begin at the node where the one before it ends.
std::vector<GroundPoint> RoadGraph::lanePolyline(const std::vector<DirectedStreet>& streets) const {
    std::vector<GroundPoint> out;
    for (size_t i = 0; i < streets.size(); ++i) {
        const GroundPoint a = node(streets[i].from), b = node(streets[i].to);
        const Dir d = unit(a, b);
        const Dir r = rightOf(d);
        const GroundPoint laneA = offset(a, r, laneOffset_), laneB = offset(b, r, laneOffset_);
        // The cross product of two unit headings is the sine of the angle between them, so over
        // 0.5 means a turn between 30° and 150°. bendIn here and bendOut on the street before test
        // the same pair and must agree, or the straight and the curve would not meet.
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
            // Solves for the crossing of the two lane lines. det is that same sine with its sign
            // changed, so bendOut keeps it away from zero. Heading +Z into (0, 100) and turning
            // right to +X with an offset of 3: laneB is (3, 100), next is (0, 97), t is -3 and the
            // corner is (3, 97).
            const float det = d.x * (-d2.z) - d.z * (-d2.x);
            const float t = ((next.x - laneB.x) * (-d2.z) - (next.z - laneB.z) * (-d2.x)) / det;
            const GroundPoint corner = offset(laneB, d, t);
            appendCorner(out, to, corner, offset(next, d2, kCornerReach));
        }
    }
    return out;
}

// Picks the nearest lane among streets heading roughly the bus's way. There is no limit on
// distance: a bus far out on the grass still gets a street, so callers have to check how far off
// it is.
std::optional<DirectedStreet> RoadGraph::streetAt(GroundPoint p, float yawDeg) const {
    const Dir h{std::sin(yawDeg * kPi / 180.0f), std::cos(yawDeg * kPi / 180.0f)};
    std::optional<DirectedStreet> best;
    float bestDist = 1e9f;
    for (const auto& [a, ns] : next_) {
        for (const std::string& b : ns) {
            const Dir d = unit(node(a), node(b));
            // 0.7 is the cosine of about 45°; this also rules out the opposite lane of the same
            // street.
            if (d.x * h.x + d.z * h.z < 0.7f) continue;
            const GroundPoint la = offset(node(a), rightOf(d), laneOffset_);
            const float len = streetLength(a, b);
            // Clamped to the street's ends: 20 m past the end of a 100 m street, the distance is
            // taken to the point at 100.
            const float along = std::clamp((p.x - la.x) * d.x + (p.z - la.z) * d.z, 0.0f, len);
            const float dist = std::hypot(la.x + d.x * along - p.x, la.z + d.z * along - p.z);
            if (dist < bestDist) {
                bestDist = dist;
                best = DirectedStreet{a, b};
            }
        }
    }
    return best;
}

}  // namespace game
