/*
 * Trigger callbacks turn sensor contacts into four flags, and the update turns those flags into a
 * filling bar and, with the passenger target met, the end of the drive. The flag done lets a stay
 * start one fill; losing a sensor rearms it. The passenger count is static and is raised from
 * outside by characterMovement. The same trigger callbacks stop traffic cars and set them moving
 * again.
 */
#include "game/mission/checkparking.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/motion/NavAgent.h"
#include "engine/motion/PathMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/ui/Image.h"
#include "engine/vehicle/RigidbodyPause.h"
#include "engine/vehicle/VehicleEngineAudio.h"
#include "game/driving/CameraController.h"
#include "game/driving/GameControl.h"
#include "game/mission/GameCompleteScript.h"
#include "game/mission/LevelManager.h"
#include "game/traffic/DetectPlayerAhead.h"

int checkparking::passengerloadcount = 0;

void checkparking::describe(engine::Fields<checkparking>& fields) {
    fields.field("park1", &checkparking::park1)
        .field("park2", &checkparking::park2)
        .field("park3", &checkparking::park3)
        .field("park4", &checkparking::park4)
        .field("traficspeed", &checkparking::traficspeed)
        .field("parkingbar", &checkparking::parkingbar)
        .field("controls", &checkparking::controls)
        .field("parkingcomplete", &checkparking::parkingcomplete)
        .field("gamecond", &checkparking::gamecond)
        .field("done", &checkparking::done)
        .field("campos", &checkparking::campos)
        .field("passengerloaded", &checkparking::passengerloaded)
        .field("controllers", &checkparking::controllers);
}

float checkparking::barFill() const {
    // The image's own fill is the truth when there is one; fill_ stands in otherwise.
    const auto* image = parkingbar ? parkingbar->getComponent<engine::ui::Image>() : nullptr;
    return image ? image->fillAmount() : fill_;
}

void checkparking::setBarFill(float amount) {
    // The image clamps to 0..1; without one the same clamp keeps the bay working.
    fill_ = engine::math::clamp01(amount);
    if (auto* image = parkingbar ? parkingbar->getComponent<engine::ui::Image>() : nullptr)
        image->setFillAmount(amount);
}

bool* checkparking::sensorFlag(const engine::GameObject& o) {
    if (o.compareTag("park1")) return &park1;
    if (o.compareTag("park2")) return &park2;
    if (o.compareTag("park3")) return &park3;
    if (o.compareTag("park4")) return &park4;
    return nullptr;
}

void checkparking::onStart() {
    passengerloaded = false;
    // Static, so it outlives the component and would carry the last level's passengers into this
    // one.
    passengerloadcount = 0;
}

void checkparking::onTriggerStay(engine::Collider& other) {
    if (bool* flag = sensorFlag(other.gameObject())) *flag = true;
}

void checkparking::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    if (!o.compareTag("trafic")) return;
    // Read before the agent is stopped below, because onTriggerExit hands this speed back to it.
    traficspeed = DetectPlayerAhead::resumeSpeed(o);
    auto* mover = o.getComponentInParent<engine::PathMover>();
    if (mover && mover->agent()) mover->agent()->setSpeed(0.0f);
}

void checkparking::onTriggerExit(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    if (bool* flag = sensorFlag(o)) {
        *flag = false;
        // The other three flags keep their state, so touching the lost sensor again is enough to
        // start a new fill from zero.
        done = false;
        parkingcomplete = false;
        setBarFill(0.0f);
    }
    if (o.compareTag("trafic")) {
        auto* mover = o.getComponentInParent<engine::PathMover>();
        if (mover && mover->agent()) mover->agent()->setSpeed(traficspeed);
    }
}

void checkparking::onCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject && collision.gameObject->compareTag("over") && gamecond) gamecond->LevelFail();
}

void checkparking::onUpdate() {
    if (park1 && park2 && park3 && park4 && !done) {
        done = true;
        parkingcomplete = true;
    }
    if (parkingcomplete) fillBar();
    // Runs after fillBar, so a target met in this update counts for a bar that completes in a
    // later one. With a target of 0 it holds from the first update.
    if (passengerloadcount >= LevelManager::passenger) {
        passengerloaded = true;
        if (LevelManager::lastparking) LevelManager::lastparking->setActive(true);
    }
}

void checkparking::fillBar() {
    const float fill = barFill();
    if (fill < 1.0f) {
        // The last step may overshoot in float arithmetic; the clamp in setBarFill brings it to
        // exactly 1.0, which the equality test below relies on.
        setBarFill(fill + kFillStep);
    } else if (fill == 1.0f) {
        // `done` stays set: the same stay on the four sensors cannot fill the bar again.
        parkingcomplete = false;
        // Sensors still in contact set these again through onTriggerStay; done is what stops a
        // refill.
        park1 = park2 = park3 = park4 = false;
        setBarFill(0.0f);
        // With passengers still missing, the full bar just empties, and the vehicle must leave a
        // sensor and return to try again.
        if (passengerloaded) bayDone();
    }
}

void checkparking::bayDone() {
    // The direct children are activated one by one; the holder's own active state is left alone.
    if (engine::GameObject* seated = gameObject().findChild("Passenger"))
        for (int i = 0; i < seated->childCount(); ++i) seated->child(i)->setActive(true);
    if (controls) controls->setActive(false);
    if (auto* pause = getComponent<engine::RigidbodyPause>()) pause->setPaused(true);
    if (auto* engineAudio = getComponent<engine::VehicleEngineAudio>()) engineAudio->setEnabled(false);
    if (controllers) controllers->BreakButtonPressed();
    if (campos) campos->RotateCam(&gameObject());
    // The wait runs as a sequence, so this call returns at once and the level completes later.
    startSequence(completeAfterDelay());
}

engine::Sequence checkparking::completeAfterDelay() {
    co_await engine::waitSeconds(kCompleteDelay);
    if (gamecond) gamecond->LevelComplete();
}
