/*
 * Checks makeLaneLoop, which shifts a road's points sideways to form a lane, and the WaypointPath
 * that uses such an offset. Expected lanes come from simple shapes, a straight line and a square,
 * where the offset can be read off the coordinates. A positive offset lies to the right of travel,
 * points keep their count and height, and input without a usable direction is returned as it came.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/motion/LaneLoop.h"
#include "engine/motion/WaypointPath.h"

using engine::makeLaneLoop;
using engine::Vec3;

namespace {

// Ground-plane distance from p to the segment a-b.
float distanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
    const Vec3 ab{b.x - a.x, 0, b.z - a.z};
    const Vec3 ap{p.x - a.x, 0, p.z - a.z};
    // t is how far along the segment the nearest point lies, clamped so that it cannot fall past
    // either end. The ends must differ on the ground plane, or this divides by zero.
    const float t = std::clamp(engine::dot(ap, ab) / ab.lengthSquared(), 0.0f, 1.0f);
    return (ap - ab * t).length();
}

}  // namespace

TEST(LaneLoop, StraightRoadLaneLiesToTheRightOfTravel) {
    const std::vector<Vec3> road{{0, 0, 0}, {0, 0, 10}, {0, 0, 20}};
    const std::vector<Vec3> lane = makeLaneLoop(road, 2.0f, false);
    ASSERT_EQ(lane.size(), 3u);
    // Travel is along +Z, so right is +X and an offset of 2 moves each point to x = 2.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(lane[i], (Vec3{2, 0, road[i].z}));
    EXPECT_EQ(makeLaneLoop(road, -2.0f, false)[1], (Vec3{-2, 0, 10})) << "a negative offset is the left lane";
}

TEST(LaneLoop, ClosedLoopKeepsEverySegmentAtTheOffsetAndKeepsHeight) {
    // A square driven clockwise seen from above, with a hill corner and a doubled point.
    const std::vector<Vec3> road{{0, 0, 0}, {0, 0, 40}, {40, 3, 40}, {40, 3, 40}, {40, 0, 0}};
    const std::vector<Vec3> lane = makeLaneLoop(road, 1.5f, true);
    ASSERT_EQ(lane.size(), road.size());
    for (size_t i = 0; i < lane.size(); ++i) {
        EXPECT_FLOAT_EQ(lane[i].y, road[i].y);
        // Wraps round so that the closing segment from the last point to the first is checked too.
        const size_t j = (i + 1) % lane.size();
        // The doubled corner makes a segment of no length, which has no side to measure and would
        // break the division in distanceToSegment.
        if (distance(road[i], road[j]) < 1e-3f) continue;
        const Vec3 mid = (lane[i] + lane[j]) * 0.5f;
        // A distance has no sign, so a lane on the wrong side would pass here as well. The corner
        // check after the loop settles which side it is.
        EXPECT_NEAR(distanceToSegment(mid, road[i], road[j]), 1.5f, 1e-3f) << "segment " << i;
    }
    // Clockwise with a right-hand offset: the lane runs inside the square.
    EXPECT_NEAR(lane[0].x, 1.5f, 1e-4f);
    EXPECT_NEAR(lane[0].z, 1.5f, 1e-4f);
}

TEST(LaneLoop, DegenerateInputComesBackUnchanged) {
    const std::vector<Vec3> one{{1, 0, 1}};
    EXPECT_EQ(makeLaneLoop(one, 2.0f), one);
    // These points differ only in height, so on the ground plane they give no direction to offset
    // from.
    const std::vector<Vec3> same{{1, 0, 1}, {1, 5, 1}};
    EXPECT_EQ(makeLaneLoop(same, 2.0f), same);
}

TEST(LaneLoop, PathLaneFollowsItsRoadPointsWhenTheyMove) {
    engine::Engine e;
    engine::GameObject* road = engine::GameObject::create("road");
    for (int i = 0; i < 3; ++i)
        engine::GameObject::create("p", road)->transform().setPosition({0, 0, 10.0f * float(i)});
    auto& path = road->addComponent<engine::WaypointPath>();
    path.setLaneOffset(2.0f, false);
    EXPECT_EQ(path.point(1), (Vec3{2, 0, 10}));
    road->child(1)->transform().setPosition({5, 0, 10});  // the road's middle point moved
    road->child(0)->transform().setPosition({5, 0, 0});
    road->child(2)->transform().setPosition({5, 0, 20});
    // The whole road now runs along x = 5, and the offset of 2 gives 7. The same point was read
    // before the move, so a lane kept from then would still show 2.
    EXPECT_EQ(path.point(1), (Vec3{7, 0, 10}));
}
