/*
 * Builds the mini map's UI draw list and checks it as plain vertices, with no GPU involved. The
 * fixture lays out a panel, roads and icons in known colours; each test changes the map, builds a
 * new list and finds each item by its colour to compare its screen position with a hand-computed
 * one. Screen y grows upward, and at the fixture's radius one metre is 2 pixels from the panel's
 * centre at (1100, 540).
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/minimap/MapIcon.h"
#include "engine/minimap/MapRoad.h"
#include "engine/minimap/MiniMap.h"
#include "engine/render/MiniMapView.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

// The UI smooths polygon edges with a fringe half a pixel either side of the true edge.
constexpr float kFringe = 0.51f;

int byte(float c) { return static_cast<int>(std::lround(c * 255.0f)); }
// Alpha has to match as well, which leaves out the faded outer vertices of a smoothed edge.
bool isColour(const ui::Vertex& v, Color c) {
    return v.r == byte(c.r) && v.g == byte(c.g) && v.b == byte(c.b) && v.a == byte(c.a);
}

// Where the solid vertices of one colour lie on screen.
struct Spread {
    // With no match, min stays at 1e9 and max at -1e9, so position checks fail instead of passing
    // by accident.
    Vec2 min{1e9f, 1e9f}, max{-1e9f, -1e9f}, sum{};
    int count = 0;
    // This is the mean of the vertices, so it is the shape's middle only when they are spread
    // evenly around it. With a count of zero it divides zero by zero and gives NaN; check the
    // count first.
    [[nodiscard]] Vec2 centre() const { return sum / static_cast<float>(count); }
};
Spread spreadOf(const ui::DrawList& list, Color c) {
    Spread s;
    for (const ui::Vertex& v : list.vertices) {
        if (!isColour(v, c)) continue;
        s.min = {std::min(s.min.x, v.x), std::min(s.min.y, v.y)};
        s.max = {std::max(s.max.x, v.x), std::max(s.max.y, v.y)};
        s.sum += Vec2{v.x, v.y};
        ++s.count;
    }
    return s;
}

// Items are told apart by colour alone, so no two may share one, nor may they match the map's own
// ring and arrow colours.
constexpr Color kRoad{1, 0, 0, 1}, kStop{0, 0, 1, 1}, kLater{0, 1, 0, 1}, kFuel{1, 1, 0, 1};

// A 200×200 panel at (1000, 440) showing 50 m around the origin, with a red road crossing the
// whole world east-west, a blue stop 25 m north-east of the centre (first on the route), a
// green one far to the north (second), and a yellow fuel station that is not on the route.
struct MiniMapViewTest : uitest::UiFixture {
    // The map and its view share one object, and the view finds the map there without setMap. The
    // frame at the end runs once everything exists, before any test builds a list.
    MiniMapViewTest() {
        panel = widget("map", {1000, 440}, {200, 200});
        map = &panel->addComponent<MiniMap>();
        map->setRadius(50);
        view = &panel->addComponent<MiniMapView>();

        GameObject* roadObject = GameObject::create("road");
        auto& road = roadObject->addComponent<MapRoad>();
        road.setPoints({{-400, 0, 0}, {400, 0, 0}});
        // Set as a scene file would: the road has no setters for these.
        EXPECT_TRUE(road.type().findField("width")->set(road, Value(10.0f)));
        EXPECT_TRUE(road.type().findField("color")->set(road, Value(kRoad)));

        // The last argument is the place on the route: lowest is next, and -1 keeps an icon off
        // the route though still drawn. On screen the stop lies at (1150, 590) and the fuel
        // station at (1050, 490), while the later stop would be 600 pixels above the centre.
        stop = &icon("stop", {25, 0, 25}, kStop, 0);
        later = &icon("later", {0, 0, 300}, kLater, 1);
        icon("fuel", {-25, 0, -25}, kFuel, -1);
        e.runFrames(1);
    }
    MapIcon& icon(const char* name, Vec3 at, Color c, int order) {
        GameObject* o = GameObject::create(name);
        o->transform().setPosition(at);
        auto& i = o->addComponent<MapIcon>();
        i.setColor(c);
        i.setOrder(order);
        return i;
    }
    // Each call fills a new list from the present state, so tests can change the map and build
    // again without running a frame.
    ui::DrawList built() const {
        ui::DrawList list;
        ui->build(list);
        return list;
    }

    GameObject* panel = nullptr;
    MiniMap* map = nullptr;
    MiniMapView* view = nullptr;
    MapIcon* stop = nullptr;
    MapIcon* later = nullptr;
};

TEST_F(MiniMapViewTest, DrawsRoadsAndIconsClippedToThePanel) {
    const ui::DrawList list = built();
    ASSERT_FALSE(list.commands.empty());
    for (const ui::DrawCommand& c : list.commands) {
        // Must stop the test, as the scissor is dereferenced right after.
        ASSERT_TRUE(c.scissor.has_value()) << "every piece of the map is clipped";
        EXPECT_EQ(c.scissor->x, 1000);
        EXPECT_EQ(c.scissor->y, 440);
        EXPECT_EQ(c.scissor->width, 200);
        EXPECT_EQ(c.scissor->height, 200);
    }
    const Spread road = spreadOf(list, kRoad);
    // The road's 800 m would reach from x = 300 to 1900 if drawn whole. Its vertices may leave the
    // panel because the scissor does the cutting.
    EXPECT_LT(road.min.x, 1000) << "the road runs past the panel's edges";
    EXPECT_GT(road.max.x, 1200);
    EXPECT_NEAR(road.min.y, 530, kFringe) << "10 m of a 50 m radius on a 100 px radius: 20 px wide";
    EXPECT_NEAR(road.max.y, 550, kFringe);
    const Spread fuel = spreadOf(list, kFuel);
    ASSERT_GT(fuel.count, 0);
    EXPECT_NEAR(fuel.centre().x, 1050, 1.0f) << "south-west: left and down";
    EXPECT_NEAR(fuel.centre().y, 490, 1.0f);
}

TEST_F(MiniMapViewTest, TheNextStopIsRingedAndKeptOnTheRimWhenFarAway) {
    const Color ring = map->nextColor();
    Spread rings = spreadOf(built(), ring);
    ASSERT_GT(rings.count, 0);
    EXPECT_NEAR(rings.centre().x, 1150, 1.0f) << "the ring sits on the first stop of the route";
    EXPECT_NEAR(rings.centre().y, 590, 1.0f);

    // Removing the stop passes the ring to the next order number. Its true place is y = 1140, so
    // it has to be pulled back along its direction to the rim, which keeps x at 1100.
    stop->remove();  // the stop is made: the next one is 300 m north, far off the panel
    const ui::DrawList list = built();
    rings = spreadOf(list, ring);
    const Spread far = spreadOf(list, kLater);
    ASSERT_GT(rings.count, 0);
    ASSERT_GT(far.count, 0) << "the next stop stays on the map, off the panel or not";
    EXPECT_NEAR(far.centre().x, 1100, 1.0f) << "straight ahead";
    EXPECT_GT(far.centre().y, 600) << "at the top rim";
    // The whole ring has to fit, not just its centre, so the icon stops short of the edge by at
    // least the ring's radius.
    EXPECT_LE(rings.max.y, 640 + kFringe) << "inside the panel";
    EXPECT_NEAR(rings.centre().y, far.centre().y, 1.0f);

    // The fuel station is still on the map here, but its order of -1 means it must not inherit the
    // ring.
    later->hide();
    EXPECT_EQ(spreadOf(built(), ring).count, 0) << "no stop of the route shown: nothing is ringed";
}

TEST_F(MiniMapViewTest, TargetArrowPointsAlongItsHeadingAndADisabledMapDrawsNothing) {
    GameObject* bus = GameObject::create("bus");
    bus->transform().setEulerAngles({0, 90, 0});  // facing +X: east
    // The bus stands at the origin, so following it turns the map but does not move its centre.
    map->setTarget(bus);
    const ui::DrawList list = built();
    // Rotating with the target, the arrow points up; the map turned instead, so the road runs
    // north-south through the centre now.
    const Spread arrow = spreadOf(list, map->targetColor());
    ASSERT_GT(arrow.count, 0);
    // The arrow is longer than it is wide: its tip reaches half its size from the centre, while
    // its sides stay within 0.45 of it. The bound therefore tells up from sideways.
    EXPECT_LT(arrow.max.x, 1100 + map->targetSize() * 0.45f)
        << "an arrow pointing east would reach 1100 + size / 2";
    EXPECT_GT(arrow.max.y - 540, arrow.max.x - 1100) << "it points up";
    const Spread road = spreadOf(list, kRoad);
    // Turned by 90 degrees, the road's 20 pixel width now shows in x, 10 either side of 1100, and
    // its length runs past the panel's top at 640.
    EXPECT_NEAR(road.min.x, 1090, kFringe);
    EXPECT_NEAR(road.max.x, 1110, kFringe);
    EXPECT_GT(road.max.y, 640);

    map->setEnabled(false);
    EXPECT_EQ(spreadOf(built(), kRoad).count, 0) << "no road without an enabled map";
}

TEST_F(MiniMapViewTest, TheWholeMapFramesEveryRoadNorthUpAndShowsTheBusWhereItIs) {
    // In this framing the radius of 50 no longer sets the scale; the extent of the roads does. The
    // second road gives the world the same reach north-south as east-west.
    view->setFraming(MiniMapView::Framing::Whole);
    GameObject* north = GameObject::create("north");
    auto& road = north->addComponent<MapRoad>();
    road.setPoints({{0, 0, -400}, {0, 0, 400}});
    GameObject* bus = GameObject::create("bus");
    bus->transform().setPosition({200, 0, 0});
    bus->transform().setEulerAngles({0, 90, 0});
    map->setTarget(bus);

    const ui::DrawList list = built();
    const MiniMap::Frame frame = view->frameFor(*map, {200, 200});
    EXPECT_FLOAT_EQ(frame.rotationDegrees, 0.0f) << "north up, whatever the bus's heading";
    for (Vec3 end : {Vec3{-400, 0, 0}, Vec3{400, 0, 0}, Vec3{0, 0, -400}, Vec3{0, 0, 400}}) {
        // Map coordinates run from -1 to 1 across the panel with 0 at its centre. The lower bound
        // of 0.8 catches a frame that fits the roads but leaves them needlessly small.
        const Vec2 m = frame.toMap(end);
        EXPECT_LE(std::max(std::fabs(m.x), std::fabs(m.y)), 1.0f) << "every road end lies on the panel";
        EXPECT_GE(std::max(std::fabs(m.x), std::fabs(m.y)), 0.8f) << "and the roads fill it";
    }
    const Spread arrow = spreadOf(list, map->targetColor());
    ASSERT_GT(arrow.count, 0);
    // The middle of the bounding box, unlike the vertex mean, does not shift towards the end of
    // the arrow that has more vertices.
    const Vec2 middle = (arrow.min + arrow.max) * 0.5f;
    // Half the panel is 100 pixels. If the road ends land at 0.9 either side, the bus at 200 m
    // lands at 0.45, which is x = 1145.
    EXPECT_NEAR(middle.x, 1100 + 100 * frame.toMap({200, 0, 0}).x, 1.0f)
        << "the bus where it is, not centred";
    EXPECT_NEAR(middle.y, 540, 1.0f);
    EXPECT_GT(arrow.max.x - arrow.min.x, arrow.max.y - arrow.min.y) << "pointing east";
}

TEST(MiniMapViewContent, AViewWithNoMapIsAContentFault) {
    Engine e;
    GameObject* o = GameObject::create("panel");
    auto& view = o->addComponent<MiniMapView>();
    // Stops the test unless there is exactly one problem, since the next line reads entry 0.
    ASSERT_EQ(view.contentProblems().size(), 1u);
    EXPECT_NE(view.contentProblems()[0].find("no map to draw"), std::string::npos);
    // This map sits on another object, so the view cannot find it by itself and needs setMap. The
    // problem list is worked out anew on each call, so it clears at once.
    MiniMap& map = GameObject::create("map")->addComponent<MiniMap>();
    view.setMap(&map);
    EXPECT_TRUE(view.contentProblems().empty());
}

}  // namespace
