#include <gtest/gtest.h>

#include "engine/minimap/MapIcon.h"
#include "engine/minimap/MapRoad.h"
#include "engine/minimap/MiniMap.h"
#include "engine/render/MiniMapView.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

// The UI smooths polygon edges with a fringe half a pixel either side of the true edge.
constexpr float kFringe = 0.51f;

bool isColour(const ui::Vertex& v, int r, int g, int b) { return v.r == r && v.g == g && v.b == b; }

// A 200×200 panel at (1000, 440) showing 50 m around the origin, with a red road crossing the
// whole world east-west and a blue icon 25 m north-east of the centre.
struct MiniMapViewTest : uitest::UiFixture {
    MiniMapViewTest() {
        panel = widget("map", {1000, 440}, {200, 200});
        map = &panel->addComponent<MiniMap>();
        map->setRadius(50);
        panel->addComponent<MiniMapView>();

        GameObject* roadObject = GameObject::create("road");
        auto& road = roadObject->addComponent<MapRoad>();
        road.setPoints({{-400, 0, 0}, {400, 0, 0}});
        // Set as a scene file would: the road has no setters for these.
        EXPECT_TRUE(road.type().findField("width")->set(road, Value(10.0f)));
        EXPECT_TRUE(road.type().findField("color")->set(road, Value(Color{1, 0, 0, 1})));

        GameObject* poi = GameObject::create("stop");
        poi->transform().setPosition({25, 0, 25});
        auto& icon = poi->addComponent<MapIcon>();
        icon.setColor({0, 0, 1, 1});
        e.runFrames(1);
    }
    ui::DrawList built() const {
        ui::DrawList list;
        ui->build(list);
        return list;
    }

    GameObject* panel = nullptr;
    MiniMap* map = nullptr;
};

TEST_F(MiniMapViewTest, DrawsRoadsAndIconsClippedToThePanel) {
    const ui::DrawList list = built();
    ASSERT_FALSE(list.vertices.empty());
    float roadLeft = 1e9f, roadRight = -1e9f, roadLow = 1e9f, roadHigh = -1e9f;
    Vec2 iconSum{};
    int iconVertices = 0;
    for (const ui::Vertex& v : list.vertices) {
        EXPECT_GE(v.x, 1000 - kFringe);
        EXPECT_LE(v.x, 1200 + kFringe);
        EXPECT_GE(v.y, 440 - kFringe);
        EXPECT_LE(v.y, 640 + kFringe);
        if (isColour(v, 255, 0, 0)) {
            roadLeft = std::min(roadLeft, v.x);
            roadRight = std::max(roadRight, v.x);
            roadLow = std::min(roadLow, v.y);
            roadHigh = std::max(roadHigh, v.y);
        }
        if (isColour(v, 0, 0, 255)) {
            iconSum += Vec2{v.x, v.y};
            ++iconVertices;
        }
    }
    EXPECT_NEAR(roadLeft, 1000, kFringe) << "the road runs to the panel's edges";
    EXPECT_NEAR(roadRight, 1200, kFringe);
    EXPECT_NEAR(roadLow, 530, kFringe) << "10 m of a 50 m radius on a 100 px radius: 20 px wide";
    EXPECT_NEAR(roadHigh, 550, kFringe);
    ASSERT_GT(iconVertices, 0);
    const Vec2 iconCentre = iconSum / static_cast<float>(iconVertices);
    EXPECT_NEAR(iconCentre.x, 1150, 1.0f) << "north-east: right and up";
    EXPECT_NEAR(iconCentre.y, 590, 1.0f);
}

TEST_F(MiniMapViewTest, TargetArrowPointsAlongItsHeadingAndADisabledMapDrawsNothing) {
    GameObject* bus = GameObject::create("bus");
    bus->transform().setEulerAngles({0, 90, 0});   // facing +X: east
    map->setTarget(bus);
    const ui::DrawList list = built();
    const Color target = map->targetColor();
    const auto byte = [](float c) { return static_cast<int>(std::lround(c * 255.0f)); };
    float tipX = -1e9f;
    for (const ui::Vertex& v : list.vertices)
        if (isColour(v, byte(target.r), byte(target.g), byte(target.b))) tipX = std::max(tipX, v.x);
    // Rotating with the target, the arrow points up; the map turned instead, so the road runs
    // north-south through the centre now.
    EXPECT_LT(tipX, 1100 + map->targetSize() * 0.45f) << "an arrow pointing east would reach 1100 + size / 2";
    bool verticalRoad = false;
    for (const ui::Vertex& v : list.vertices)
        if (isColour(v, 255, 0, 0) && std::fabs(v.y - 640) < kFringe && std::fabs(v.x - 1100) < 11) verticalRoad = true;
    EXPECT_TRUE(verticalRoad);

    map->setEnabled(false);
    const ui::DrawList none = built();
    for (const ui::Vertex& v : none.vertices) EXPECT_FALSE(isColour(v, 255, 0, 0)) << "no road without an enabled map";
}

}  // namespace
