/*
 * Checks how CameraController switches between a fixed camera, a follow camera on anchors under
 * the bus, and the chase camera. The fixture builds a bus with a "campos" child. anchors() fills
 * that child and hands the bus to the controller, which has to happen before a press can change
 * the view. press() clicks the button and turns the resulting object states into one number, so a
 * test can read as a sequence of views.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/vehicle/ChaseCamera.h"
#include "game/driving/CameraController.h"
#include "game/driving/SmoothFollow1.h"

using engine::GameObject;

namespace {

// Members are built in the order they are declared: the engine before any object, and the bus
// before campos, which is made its child.
struct CameraButton : ::testing::Test {
    engine::Engine engine;
    GameObject* bus = GameObject::create("bus");
    GameObject* campos = GameObject::create("campos", bus);
    SmoothFollow1& follow = GameObject::create("follow")->addComponent<SmoothFollow1>();
    engine::ChaseCamera& chase = GameObject::create("chase")->addComponent<engine::ChaseCamera>();
    CameraController& cameras = GameObject::create("cameras")->addComponent<CameraController>();

    // Anchors start inactive, so one found active later was switched on by the controller.
    // SetDefaultCam comes last, once the children and both cameras are in place. Use at least two,
    // because press() reads child(1).
    void anchors(int count) {
        for (int i = 0; i < count; ++i)
            GameObject::create("anchor" + std::to_string(i), campos)->setActive(false);
        cameras.smooth = &follow;
        cameras.chaseCam = &chase;
        cameras.SetDefaultCam(bus);
    }
    /// The view after a press: 1 for the fixed camera, else the followed anchor's index.
    int press() {
        cameras.CamBtnClick();
        // The fixed view is tested first because the follow camera may still have an earlier
        // anchor as its target while it is switched off.
        if (campos->child(1)->activeSelf() && !follow.gameObject().activeSelf()) return 1;
        for (int i = 0; i < campos->childCount(); ++i)
            if (follow.target == campos->child(i)) return i;
        return -1;
    }
};

TEST_F(CameraButton, CyclesFixedThenFollowAnchorsWrappingToZero) {
    anchors(3);
    EXPECT_EQ(press(), 1);
    EXPECT_EQ(press(), 2);
    EXPECT_FALSE(campos->child(1)->activeSelf());
    // The controller sets its own framing here: an untouched SmoothFollow1 sits 15 behind and 5
    // above its target.
    EXPECT_EQ(follow.distance, 7.0f);
    EXPECT_EQ(follow.height, 3.0f);
    EXPECT_EQ(press(), 0);
    EXPECT_EQ(press(), 1);
    EXPECT_TRUE(chase.gameObject().activeSelf());  // the button leaves the chase camera alone
}

TEST_F(CameraButton, TwoAnchorsAlternateBetweenFixedAndAnchorZero) {
    anchors(2);
    EXPECT_EQ(press(), 1);
    EXPECT_EQ(press(), 0);
    EXPECT_EQ(press(), 1);
}

// SetDefaultCam is never called, so the controller has no bus to take anchors from, and the press
// must leave camnum at 0.
TEST_F(CameraButton, NoAnchorsIsANoOp) {
    cameras.smooth = &follow;
    cameras.CamBtnClick();
    EXPECT_EQ(cameras.camnum, 0);
}

TEST_F(CameraButton, DoorViewAndBackRestoresTheChaseCamerasLastMode) {
    anchors(3);
    EXPECT_EQ(chase.target, bus);
    chase.changeCamera();  // the player chose the cockpit view
    // The door view uses anchor 0 and switches the whole chase object off, so coming back has to
    // restore both the object and the mode picked before.
    cameras.SetDoorCam();
    EXPECT_FALSE(chase.gameObject().activeSelf());
    EXPECT_TRUE(campos->child(0)->activeSelf());
    cameras.ResetCamPosition();
    EXPECT_TRUE(chase.gameObject().activeSelf());
    EXPECT_FALSE(campos->child(0)->activeSelf());
    EXPECT_EQ(chase.cameraMode(), engine::ChaseCameraMode::FirstPerson);
}

TEST_F(CameraButton, PressFeedbackScalesTheButton) {
    GameObject* button = GameObject::create("cambtn");
    cameras.cambtnpressed(button);
    EXPECT_EQ(button->transform().localScale().x, 0.8f);
    cameras.cambtnUnpressed(button);
    EXPECT_EQ(button->transform().localScale().x, 1.0f);
}

}  // namespace
