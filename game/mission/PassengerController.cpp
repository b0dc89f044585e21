/*
 * Takes a passenger through boarding, sitting and leaving, driven by the door signal, path events
 * and a delayed call. MoveNow(true) starts the path and SitNow stops it and remembers the point
 * reached; MoveNow(false) stands the figure up, and walkNow later sends it back until
 * StopAndTurnArround puts it in idle. The flags ActiveNow, sitAlready and exitedPerson decide
 * which of these steps take effect, and setParam keeps the animator and the local walking and
 * sitting flags in step.
 */
#include "game/mission/PassengerController.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/motion/NavAgent.h"
#include "engine/motion/PathMover.h"
#include "engine/motion/WaypointPath.h"
#include "game/driving/GameControl.h"
#include "game/mission/BusWorking.h"

void PassengerController::describe(engine::Fields<PassengerController>& fields) {
    fields.field("idle", &PassengerController::idle)
        .field("walk", &PassengerController::walk)
        .field("sitdown", &PassengerController::sitdown)
        .field("standup", &PassengerController::standup)
        .field("ActiveNow", &PassengerController::ActiveNow)
        .field("isInBus", &PassengerController::isInBus)
        .field("exitedPerson", &PassengerController::exitedPerson)
        .field("lastindex", &PassengerController::lastindex)
        .field("sitAlready", &PassengerController::sitAlready)
        .call("MoveNow", &PassengerController::MoveNow)
        .call("walkNow", &PassengerController::walkNow)
        .call("SitNow", &PassengerController::SitNow)
        .call("StopAndTurnArround", &PassengerController::StopAndTurnArround);
}

engine::PathMover* PassengerController::mover() const { return getComponent<engine::PathMover>(); }

// The string_view makes this a comparison of text; comparing the char pointers would compare
// addresses. The two flags are recorded even when there is no animator, and onUpdate derives the
// playback speed from them.
void PassengerController::setParam(const char* name, bool value) {
    if (std::string_view(name) == "iswalk") walking_ = value;
    if (std::string_view(name) == "issit") sitting_ = value;
    if (animator) animator->setBool(name, value);
}

void PassengerController::onUpdate() {
    if (!animator) return;
    // Sitting is set without clearing "iswalk": the seat wins, as the figure's animator has it.
    const float pace = walking_ && !sitting_ && agent_ ? agent_->currentSpeed() / kStridePace : 1.0f;
    // At 2.4 m/s the walk plays at 2.4 / 1.6 = 1.5 times its speed, and from 3.2 m/s on the cap
    // holds it at 2. A figure that is seated, not walking or without an agent plays at 1.
    animator->setSpeed(std::min(pace, 2.0f));
}

void PassengerController::onEnable() {
    // The connection is kept so that onDisable can end it; the lambda holds this, so it must not
    // stay connected longer than the passenger may react.
    doorEvent_ = GameControl::door.connect([this](bool temp) { MoveNow(temp); });
}

void PassengerController::onDisable() { doorEvent_.disconnect(); }

void PassengerController::onStart() {
    // Holds the passenger at its place until a door event starts the path.
    if (engine::PathMover* m = mover()) m->stop();
    animator = gameObject().getComponentInChildren<engine::Animator>(true);  // on the model, or on itself
    agent_ = getComponent<engine::NavAgent>();
    // The animator has to be found before these calls, or setParam would record the values without
    // passing them on.
    setParam("isidle", idle);
    setParam("iswalk", walk);
    setParam("issit", sitdown);
    setParam("isstand", standup);
    thisInstance = &gameObject();
}

void PassengerController::MoveNow(bool temp) {
    if (!ActiveNow) return;
    if (temp) {
        setParam("iswalk", true);
        setParam("isidle", false);
        if (engine::PathMover* m = mover()) m->startMove();
    } else {
        setParam("iswalk", false);
        setParam("issit", false);
        setParam("isstand", true);
        // The delay leaves time for standing up. The method is given by name, so this text and the
        // entry in describe have to change together.
        invoke("walkNow", 3.0f);
    }
}

void PassengerController::walkNow() {
    engine::PathMover* m = mover();
    if (m) {
        // SitNow disabled the mover, so it is enabled again before the way back is set up.
        m->setEnabled(true);
        if (sitAlready) {
            // A passenger that sat at point 5 starts from point 4; one that sat at point 0 stays
            // at 0, so the index never goes negative.
            m->setStartPoint(lastindex > 0 ? lastindex - 1 : 0);
        } else {
            // Never sat (in the bus from the start): no seat point is known, so the way out is
            // the whole path, walked backwards from its end inside the bus.
            const int points = m->path() ? m->path()->pointCount() : 0;
            engine::log("passenger " + gameObject().name() +
                        " never sat: walking out from the end of its path");
            m->setStartPoint(points > 0 ? points - 1 : 0);
        }
        m->setReverse(true);
    }
    setParam("issit", false);
    setParam("iswalk", true);
    setParam("isstand", false);
    // From here on StopAndTurnArround takes effect; before this it ignores its event, so a
    // passenger still boarding is not halted by it.
    exitedPerson = true;
    if (m) m->startMove();
}

void PassengerController::SitNow() {
    // A repeated seat event must not count the passenger twice or stop the mover again on the way
    // out.
    if (sitAlready) return;
    sitAlready = true;
    engine::PathMover* m = mover();
    lastindex = m ? m->currentPoint() : 0;
    // Clearing the local rotation lines the figure up with its parent object.
    transform().setLocalRotation(engine::Quat::identity());
    setParam("issit", true);
    BusWorking::passengerSittingCount += 1;
    if (m) {
        m->stop();
        m->setEnabled(false);
    }
}

void PassengerController::StopAndTurnArround() {
    if (!exitedPerson) return;
    setParam("iswalk", false);
    setParam("isidle", true);
    setParam("isstand", false);
    const engine::Quat q = transform().localRotation();
    transform().setLocalRotation(engine::Quat::euler(q.x, -90.0f, q.z));
}
