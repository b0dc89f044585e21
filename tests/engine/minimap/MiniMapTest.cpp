/*
 * Checks which icons and roads a MiniMap lists and where it places them. Nothing is registered
 * with the map by hand: a test creates objects with MapIcon or MapRoad components, changes them
 * and asks the map again. Map coordinates are relative to the target, turned so that its heading
 * points up, and divided by the radius, so 1 is the edge. World X and Z become the two map axes,
 * and height is left out.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/minimap/MapIcon.h"
#include "engine/minimap/MapRoad.h"
#include "engine/minimap/MiniMap.h"

using engine::Engine;
using engine::GameObject;
using engine::MapIcon;
using engine::MiniMap;
using engine::Vec2;
using engine::Vec3;

namespace {

struct MapFixture {
    // Must stay the first member, since the initialisers below create objects in this engine.
    Engine engine;
    MiniMap& map = GameObject::create("MiniMap")->addComponent<MiniMap>();
    GameObject* bus = GameObject::create("bus");

    // A station zone whose first child carries the icon, as the levels have them.
    MapIcon& stationIcon(const char* name, Vec3 at) {
        GameObject* zone = GameObject::create(name);
        zone->transform().setPosition(at);
        return GameObject::create("marker", zone)->addComponent<MapIcon>();
    }
    // Keeps the map's own order, so the comparisons in the tests check the order of the icons as
    // well as which ones are listed.
    std::vector<const MapIcon*> shown() const {
        std::vector<const MapIcon*> out;
        for (const MiniMap::IconView& v : map.icons()) out.push_back(v.icon);
        return out;
    }
};

}  // namespace

TEST(MiniMap, IconsHideShowAndRemove) {
    MapFixture f;
    MapIcon& a = f.stationIcon("stationA", {0, 0, 50});
    MapIcon& b = f.stationIcon("stationB", {30, 0, 0});
    using Shown = std::vector<const MapIcon*>;
    EXPECT_EQ(f.shown(), (Shown{&a, &b}));

    b.hide();
    EXPECT_EQ(f.shown(), (Shown{&a}));
    b.show();
    EXPECT_EQ(f.shown(), (Shown{&a, &b}));

    // Only the parent is switched off. The icon must disappear because an object above it is
    // inactive, with no change to the icon itself.
    a.gameObject().parent()->setActive(false);  // a fuel-pump zone switched off for its refill
    EXPECT_EQ(f.shown(), (Shown{&b}));
    a.gameObject().parent()->setActive(true);

    // Taken now because b refers to a component that is gone after the next frame. The marker
    // object outlives its icon and can still be asked.
    GameObject* marker = &b.gameObject();
    b.remove();
    EXPECT_EQ(f.shown(), (Shown{&a})) << "gone at once, before the end of the frame";
    f.engine.runFrames(1);
    EXPECT_EQ(marker->getComponent<MapIcon>(), nullptr);
    EXPECT_EQ(f.shown(), (Shown{&a}));
}

TEST(MiniMap, FollowsItsTargetAndTurnsWithItsHeading) {
    MapFixture f;
    f.map.setRadius(100.0f);
    MapIcon& ahead = f.stationIcon("station", {60, 0, 10});
    f.bus->transform().setPosition({10, 0, 10});
    f.bus->transform().setEulerAngles({0, 90, 0});  // heading along +X
    f.map.setTarget(f.bus);

    EXPECT_EQ(f.map.centrePosition(), (Vec3{10, 0, 10}));
    EXPECT_NEAR(f.map.targetHeading(), 90.0f, 1e-3f);
    const std::vector<MiniMap::IconView> icons = f.map.icons();
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].icon, &ahead);
    EXPECT_NEAR(icons[0].map.x, 0.0f, 1e-5f);
    // The station is 50 m along +X, the way the bus is heading, and 50 / 100 puts it at 0.5 on the
    // upward axis.
    EXPECT_NEAR(icons[0].map.y, 0.5f, 1e-5f) << "50 m ahead of the bus is half way up the map";
    // With the bus facing +X its right is -Z, so an offset of -30 in Z becomes 30 / 100 = 0.3 to
    // the right.
    const Vec2 right = f.map.toMap({10, 0, -20});  // 30 m to the bus's right
    EXPECT_NEAR(right.x, 0.3f, 1e-5f);
    EXPECT_NEAR(right.y, 0.0f, 1e-5f);

    f.bus->transform().setPosition({60, 0, -40});
    EXPECT_EQ(f.map.centrePosition(), (Vec3{60, 0, -40})) << "the map keeps following";
    f.map.setTarget(nullptr);
    EXPECT_NEAR(f.map.targetHeading(), 0.0f, 1e-6f);
}

TEST(MiniMap, ListsTheRoadsOfActiveObjectsInWorldSpace) {
    MapFixture f;
    GameObject* street = GameObject::create("street");
    street->transform().setPosition({100, 0, 0});
    auto& road = street->addComponent<engine::MapRoad>();
    road.setPoints({{0, 0, 0}, {0, 0, 200}});
    GameObject* closed = GameObject::create("closedRoad");
    closed->addComponent<engine::MapRoad>().setPoints({{-5, 0, -5}, {5, 0, 5}});
    closed->setActive(false);

    const std::vector<MiniMap::RoadView> roads = f.map.roads();
    ASSERT_EQ(roads.size(), 1u);
    // The points were given in the street's local space, so its position adds 100 to both X
    // values.
    EXPECT_EQ(roads[0].world, (std::vector<Vec3>{{100, 0, 0}, {100, 0, 200}}));
    EXPECT_FLOAT_EQ(roads[0].width, road.width());
    Vec2 min, max;
    f.map.roadBounds(min, max);
    // The closed road starts at (-5, -5) and would pull this corner there if inactive roads
    // counted toward the bounds.
    EXPECT_EQ(min, (Vec2{100, 0}));
    EXPECT_EQ(max, (Vec2{100, 200}));
}
