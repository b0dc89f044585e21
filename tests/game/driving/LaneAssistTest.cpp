#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/driving/LaneAssist.h"
#include "game/driving/RoadGraph.h"
#include "tests/engine/scene_io/TempContent.h"

using game::DirectedStreet;
using game::GroundPoint;
using game::LaneAssist;
using game::RoadGraph;

namespace {

// A crossing at the origin, streets 120 m long each way, and a dead end north of "n".
RoadGraph crossing() {
    test::TempContent dir(std::map<std::string, std::string>{
        {"roads.json",
         R"({"laneOffset": 3.5, "nodes": {"o": [0, 0], "s": [0, -120], "n": [0, 120], "w": [-120, 0], "e": [120, 0]},
             "edges": [["s", "o"], ["o", "n"], ["o", "w"], ["o", "e"]]})"}});
    engine::Result<RoadGraph> g = RoadGraph::load(dir.file("roads.json"));
    EXPECT_TRUE(g) << g.error();
    return g ? std::move(g).value() : RoadGraph{};
}

}  // namespace

// Northbound on the south street, in its right-hand lane: the indicator picks the way on at the
// crossing; none, or one toward no street, goes straight on.
TEST(LaneAssist, TheIndicatorPicksTheWayOnAtTheNextJunction) {
    const RoadGraph roads = crossing();
    struct Case {
        int indicator;
        DirectedStreet then;
    };
    for (const Case& c : {Case{-1, {"o", "w"}}, Case{1, {"o", "e"}}, Case{0, {"o", "n"}}}) {
        SCOPED_TRACE(c.indicator);
        LaneAssist assist;
        const auto help = assist.help(&roads, {3.5f, -90.0f}, 0.0f, 8.0f, c.indicator);
        ASSERT_TRUE(help);
        EXPECT_NEAR(help->steer, 0.0f, 0.05f) << "in the lane, heading along it";
        ASSERT_EQ(assist.plan().size(), 2u);
        EXPECT_EQ(assist.plan()[0], (DirectedStreet{"s", "o"}));
        EXPECT_EQ(assist.plan()[1], c.then);
        EXPECT_GT(help->maxSpeed, 100.0f) << "no speed of its own on a straight";
        std::optional<LaneAssist::Help> near;
        for (float z = -89.0f; z <= -25.0f; z += 1.0f)  // driven on, a step at a time
            near = assist.help(&roads, {3.5f, z}, 0.0f, 8.0f, c.indicator);
        ASSERT_TRUE(near);
        if (c.indicator == 0)
            EXPECT_GT(near->maxSpeed, 100.0f) << "straight on over the crossing";
        else
            EXPECT_LT(near->maxSpeed, 8.0f) << "a turn ahead slows the bus";
    }
}

// The indicator set while the junction is still well ahead changes the turn; a bus drifted to
// the left of its lane is steered back right.
TEST(LaneAssist, ALateIndicatorStillTurnsAndADriftIsSteeredBack) {
    const RoadGraph roads = crossing();
    LaneAssist assist;
    ASSERT_TRUE(assist.help(&roads, {3.5f, -110.0f}, 0.0f, 8.0f, 0));
    EXPECT_EQ(assist.plan()[1], (DirectedStreet{"o", "n"}));
    const auto help = assist.help(&roads, {2.0f, -100.0f}, 0.0f, 8.0f, 1);
    ASSERT_TRUE(help);
    EXPECT_EQ(assist.plan()[1], (DirectedStreet{"o", "e"}));
    EXPECT_GT(help->steer, 0.05f);
}

// No help where it cannot: no graph, reversing, or far off every lane.
TEST(LaneAssist, NoHelpOffTheRoadsWithoutAGraphOrReversing) {
    const RoadGraph roads = crossing();
    LaneAssist assist;
    EXPECT_FALSE(assist.help(nullptr, {3.5f, -90.0f}, 0.0f, 8.0f, 0));
    EXPECT_FALSE(assist.help(&roads, {3.5f, -90.0f}, 0.0f, -2.0f, 0));
    EXPECT_FALSE(assist.help(&roads, {60.0f, -60.0f}, 0.0f, 8.0f, 0));
}
