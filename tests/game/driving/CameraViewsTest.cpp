/*
 * Checks the follow camera's easing, wall handling and target switching, and the map screen that
 * freezes the game. Most tests call follow() directly with a chosen time step, so the expected
 * angle and height can be worked out by hand and do not depend on the engine's frame length. The
 * wall test needs a physics scene with a building in it and so does not use the fixture.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/driving/MapManager.h"
#include "game/driving/SmoothFollow1.h"
#include "game/saved/PrefKeys.h"
#include "tests/support/PhysicsFixture.h"

using engine::GameObject;
using engine::Vec3;

namespace {

struct FollowFixture : ::testing::Test {
    engine::Engine engine;
    GameObject* bus = GameObject::create("bus");
    SmoothFollow1& cam = GameObject::create("followcam")->addComponent<SmoothFollow1>();

    // Puts the camera at x = z = 0 with a known heading and height, so a test knows where the
    // easing starts from.
    void placeCamera(float yaw, float y) {
        cam.transform().setPosition({0, y, 0});
        cam.transform().setEulerAngles({0, yaw, 0});
    }
    float cameraYaw() const { return cam.transform().eulerAngles().y; }
};

TEST_F(FollowFixture, HeadingTurnsThroughNorthNotThroughSouth) {
    bus->transform().setEulerAngles({0, 350, 0});
    cam.target = bus;
    placeCamera(10, 5);
    // From 10 towards 350 the short way is -20, so the result is 10 - 0.3 x 20 = 4. Interpolating
    // the raw angles would give 10 + 0.3 x 340 = 112.
    cam.follow(0.1f);  // factor 0.3 of the -20 degree difference
    EXPECT_NEAR(cameraYaw(), 4.0f, 0.05f);
}

TEST_F(FollowFixture, LongFrameJumpsToWantedHeadingAndHeight) {
    bus->transform().setPosition({10, 2, 20});
    bus->transform().setEulerAngles({0, 90, 0});
    cam.target = bus;
    placeCamera(0, 0);
    cam.follow(1.0f);  // 3 per second x 1 s clamps to 1
    EXPECT_NEAR(cameraYaw(), 90.0f, 0.05f);
    const Vec3 p = cam.transform().position();
    // The bus's height of 2 plus the camera's 5 above it.
    EXPECT_NEAR(p.y, 7.0f, 1e-4f);
    EXPECT_NEAR(p.x, 10.0f - 15.0f, 1e-3f);  // behind a bus facing +X
    EXPECT_NEAR(p.z, 20.0f, 1e-3f);
}

TEST_F(FollowFixture, ReducedMotionFollowsAtOnceWithoutEasing) {
    // Set before follow() runs. With the preference on, even a 0.02 s step must land on the final
    // heading and height.
    PrefKeys::opt_reduced_motion.set(1);
    bus->transform().setPosition({10, 2, 20});
    bus->transform().setEulerAngles({0, 90, 0});
    cam.target = bus;
    placeCamera(0, 0);
    cam.follow(0.02f);  // one frame: the smoothed view would have turned 3.6 degrees of 90
    EXPECT_NEAR(cameraYaw(), 90.0f, 0.05f);
    EXPECT_NEAR(cam.transform().position().y, 7.0f, 1e-4f);
}

// A building 8 m behind the bus: the follow view (15 m behind) comes in front of its wall.
TEST(SmoothFollow1Walls, ComesInFrontOfABuildingBetweenTheBusAndTheCamera) {
    test::PhysicsScene scene;
    (void)scene.box("building", {0, 5, -12}, {30, 10, 8});  // its near face at z = -8
    GameObject* bus = GameObject::create("bus");
    auto& cam = GameObject::create("followcam")->addComponent<SmoothFollow1>();
    cam.target = bus;
    scene.engine.runFrames(1);
    // A full second clamps the easing to 1, so the wall alone decides where the camera ends up.
    // Unblocked it would be at z = -15, inside the building, which reaches from -8 to -16.
    cam.follow(1.0f);
    const Vec3 p = cam.transform().position();
    EXPECT_GT(p.z, -8.0f) << "in front of the wall";
    EXPECT_LT(p.z, -5.0f) << "no nearer than the wall asks";
    EXPECT_GT(dot(cam.transform().forward(), (Vec3{0, 0, 0} - p).normalized()), 0.999f)
        << "still looking at the bus";
}

TEST_F(FollowFixture, CamBtnCyclesTheViewListAndAnEmptyListKeepsTheTarget) {
    GameObject* a = GameObject::create("a");
    GameObject* b = GameObject::create("b");
    cam.target = bus;
    cam.cameraSwitchView = {a, b};
    // The list index starts at 0 and moves on before it is used, so the first press picks b and
    // the second wraps to a. Each press is followed by a follow() call before the target is
    // checked.
    cam.CamBtn();
    cam.follow(0.02f);
    EXPECT_EQ(cam.target, b);
    cam.CamBtn();
    cam.follow(0.02f);
    EXPECT_EQ(cam.target, a);

    // With no views left the press must still be used up: cameraSwitch is false again after
    // follow(), and the last target stays.
    cam.cameraSwitchView.clear();
    cam.CamBtn();
    cam.follow(0.02f);
    EXPECT_EQ(cam.target, a);
    EXPECT_FALSE(cam.cameraSwitch);
}

TEST_F(FollowFixture, NoTargetDoesNothing) {
    placeCamera(30, 4);
    cam.follow(0.5f);
    EXPECT_NEAR(cameraYaw(), 30.0f, 1e-3f);
    EXPECT_NEAR(cam.transform().position().y, 4.0f, 1e-5f);
}

TEST(MapManager, MapFreezesTimeAndClosingAlwaysRestoresIt) {
    engine::Engine engine;
    auto& map = GameObject::create("map")->addComponent<MapManager>();
    map.mapCamera = GameObject::create("mapcam");
    map.MainCamera = GameObject::create("maincam");
    map.MiniMapCanvas = GameObject::create("minimap");
    map.CancelBtn = GameObject::create("cancel");
    map.mainCanvas = GameObject::create("hud");
    map.mapHint = GameObject::create("hint");
    // Starts from the state of normal play, so each check after zoom() sees a real change.
    map.mapCamera->setActive(false);
    map.CancelBtn->setActive(false);
    map.mapHint->setActive(false);

    map.zoom();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(map.mapCamera->activeSelf());
    EXPECT_FALSE(map.MainCamera->activeSelf());
    EXPECT_FALSE(map.MiniMapCanvas->activeSelf());
    EXPECT_FALSE(map.mainCanvas->activeSelf());
    EXPECT_TRUE(map.CancelBtn->activeSelf());
    EXPECT_TRUE(map.mapHint->activeSelf());
    // Frames still run while the map is open, but game time stays at 0 because the scale is 0.
    engine.runFrames(10);
    EXPECT_EQ(engine::Time::time(), 0.0);

    engine::Time::setTimeScale(0.0f);  // another dialog had frozen the game too
    // Closing sets the scale to 1 whatever it was. Bringing back a remembered value of 0 would
    // leave the game frozen.
    map.Cancle();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(map.mapCamera->activeSelf());
    EXPECT_TRUE(map.MainCamera->activeSelf());
    EXPECT_TRUE(map.MiniMapCanvas->activeSelf());
    EXPECT_TRUE(map.mainCanvas->activeSelf());
    EXPECT_FALSE(map.CancelBtn->activeSelf());
    EXPECT_FALSE(map.mapHint->activeSelf());
}

}  // namespace
