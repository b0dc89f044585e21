/*
 * Moves the player's view between cameras by turning their objects on and off and by giving the
 * follow camera a new target. SetDefaultCam has to come first, since it finds the anchors the
 * other views use; without them the anchor helpers do nothing. The camera button steps camnum
 * through the anchors, while the door view and the return from it leave camnum alone.
 */
#include "game/driving/CameraController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/vehicle/ChaseCamera.h"
#include "game/driving/SmoothFollow1.h"

void CameraController::describe(engine::Fields<CameraController>& fields) {
    fields.field("smooth", &CameraController::smooth)
        .field("camnum", &CameraController::camnum)
        .field("campositions", &CameraController::campositions)
        .field("chaseCam", &CameraController::chaseCam)
        .call("SetDefaultCam", &CameraController::SetDefaultCam)
        .call("SetDoorCam", &CameraController::SetDoorCam)
        .call("ResetCamPosition", &CameraController::ResetCamPosition)
        .call("CamBtnClick", &CameraController::CamBtnClick)
        .call("cambtnpressed", &CameraController::cambtnpressed)
        .call("cambtnUnpressed", &CameraController::cambtnUnpressed)
        .call("CamPosForPassengers", &CameraController::CamPosForPassengers)
        .call("RotateCam", &CameraController::RotateCam);
}

engine::GameObject* CameraController::anchor(int index) const {
    return campositions ? campositions->child(index) : nullptr;
}

void CameraController::showAnchor(int index, bool on) const {
    if (engine::GameObject* a = anchor(index)) a->setActive(on);
}

void CameraController::SetDefaultCam(engine::GameObject* obj) {
    // Rebinding leaves camnum as it was, and a null bus clears the anchors but keeps the chase
    // camera's target.
    campositions = obj ? obj->findChild("campos") : nullptr;
    // The chase camera follows the bus in play, which is only known here.
    if (chaseCam && obj) chaseCam->target = obj;
    if (obj && !campositions) engine::log("CameraController: " + obj->name() + " has no child named campos");
}

void CameraController::SetDoorCam() {
    if (chaseCam) chaseCam->gameObject().setActive(false);
    showAnchor(0, true);
}

void CameraController::ResetCamPosition() {
    if (chaseCam) {
        chaseCam->gameObject().setActive(true);
        chaseCam->setCameraMode(chaseCam->lastCameraMode());
    }
    showAnchor(0, false);
}

void CameraController::CamBtnClick() {
    // With no anchors bound there is no view to switch to.
    if (!campositions || campositions->childCount() == 0) return;
    // With four anchors, presses starting from 0 give 1, 2, 3, 0. Testing with >= also brings back
    // a camnum kept from a bus that had more anchors.
    if (camnum >= campositions->childCount() - 1)
        camnum = 0;
    else
        ++camnum;
    // The fixed view leaves the follow camera's target untouched; the press that leaves it sets a
    // new one.
    if (camnum == 1) {
        if (smooth) smooth->gameObject().setActive(false);
        showAnchor(1, true);
        return;
    }
    if (smooth) {
        smooth->distance = 7.0f;
        smooth->height = 3.0f;
        smooth->gameObject().setActive(true);
    }
    showAnchor(1, false);
    if (smooth) smooth->target = anchor(camnum);
}

void CameraController::cambtnpressed(engine::GameObject* obj) {
    if (obj) obj->transform().setLocalScale(0.8f);
}

void CameraController::cambtnUnpressed(engine::GameObject* obj) {
    if (obj) obj->transform().setLocalScale(1.0f);
}

// Holds until the next CamBtnClick that picks a follow anchor, which sets the target again.
void CameraController::CamPosForPassengers(engine::GameObject* obj) {
    if (smooth) smooth->target = obj;
}

void CameraController::RotateCam(engine::GameObject* /*obj*/) {}
