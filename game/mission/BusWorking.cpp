/*
 * Runs a bus through its level from physics triggers, timers and coroutine sequences. A station
 * zone starts a chain: enterStation locks the bus onto the zone and, after the fade, CheckComplete
 * fills the parking bar, CheckParkingCompletion counts the stop, and selectPassengers lets riders
 * off or calls waiting ones aboard. Boarding passengers come back in through onTriggerEnter, and a
 * once-a-second check compares boarded with seated until endBoarding and BackToControls hand the
 * bus back. The flags parkingCompletedCheck and passengerLoaded open and close boarding. Hits,
 * water, pumps and traffic cars take short paths of their own from the trigger handlers.
 */
#include "game/mission/BusWorking.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/minimap/MapIcon.h"
#include "engine/motion/NavAgent.h"
#include "engine/motion/PathMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/driving/CameraController.h"
#include "game/driving/GameControl.h"
#include "game/driving/TimeerScript.h"
#include "game/menus/Constants.h"
#include "game/menus/SoundManager.h"
#include "game/mission/GameCompleteScript.h"
#include "game/mission/LevelManager.h"
#include "game/mission/LevelServices.h"
#include "game/mission/PassengerController.h"
#include "game/mission/VehicleManager.h"
#include "game/traffic/DetectPlayerAhead.h"

// Static, so it outlives any one bus; onStart and endBoarding both put it back to zero.
int BusWorking::passengerSittingCount = 0;

namespace {

void show(engine::GameObject* object, bool on) {
    if (object) object->setActive(on);
}

engine::MapIcon* iconOn(engine::GameObject* object) {
    return object ? object->getComponentInChildren<engine::MapIcon>(true) : nullptr;
}

}  // namespace

// The names given to invoke() and invokeRepeating() in this class are the strings registered with
// call() here, so renaming a timed step means changing both places.
void BusWorking::describe(engine::Fields<BusWorking>& fields) {
    fields.field("camcontrol", &BusWorking::camcontrol)
        .field("doors", &BusWorking::doors)
        .field("passengers", &BusWorking::passengers)
        .field("traficspeed", &BusWorking::traficspeed)
        .field("parkingobj", &BusWorking::parkingobj)
        .field("stationPassengers", &BusWorking::stationPassengers)
        .field("parkingbar", &BusWorking::parkingbar)
        .field("parkingCompletedCheck", &BusWorking::parkingCompletedCheck)
        .field("vehicleControls", &BusWorking::vehicleControls)
        .field("passengersTotalCount", &BusWorking::passengersTotalCount)
        .field("rand", &BusWorking::rand)
        .field("taskTotal", &BusWorking::taskTotal)
        .field("gamecond", &BusWorking::gamecond)
        .field("TurnArround", &BusWorking::TurnArround)
        .field("fuelBars", &BusWorking::fuelBars)
        .field("time", &BusWorking::time)
        .field("SpeedUppassengers", &BusWorking::SpeedUppassengers)
        .field("MiniMap", &BusWorking::MiniMap)
        .field("sound", &BusWorking::sound)
        .field("levelFailReason", &BusWorking::levelFailReason)
        .field("StopHereText", &BusWorking::StopHereText)
        .field("fadingEffect", &BusWorking::fadingEffect)
        .field("checkPassengers", &BusWorking::checkPassengers)
        .field("passengerLoaded", &BusWorking::passengerLoaded)
        .call("OpenDoor", &BusWorking::OpenDoor)
        .call("CheckComplete", &BusWorking::CheckComplete)
        .call("CheckParkingCompletion", &BusWorking::CheckParkingCompletion)
        .call("selectPassengers", &BusWorking::selectPassengers)
        .call("miniMapDelay_Off", &BusWorking::miniMapDelay_Off)
        .call("checkpassengerSitting", &BusWorking::checkpassengerSitting)
        .call("BackToControls", &BusWorking::BackToControls)
        .call("SetFuelBar", &BusWorking::SetFuelBar)
        .call("LevelFailDelay", &BusWorking::LevelFailDelay)
        .call("GameComplete", &BusWorking::GameComplete)
        .call("StopHereTextDisable", &BusWorking::StopHereTextDisable);
}

engine::Rigidbody* BusWorking::body() const { return getComponent<engine::Rigidbody>(); }

float BusWorking::speed() const {
    // A kinematic bus is held by the game (a stop's pose lock, a fuel pump): its reported
    // velocity is only the jump onto the stop's pose, never driving into anyone.
    const engine::Rigidbody* b = body();
    return b && !b->isKinematic() ? b->velocity().length() : 0.0f;
}

void BusWorking::setBarFill(float amount) {
    if (auto* image = parkingbar ? parkingbar->getComponent<engine::ui::Image>() : nullptr)
        image->setFillAmount(amount);
}

// Without a bar image this reports 1, a full bar, so ParkingBarFillUp completes the stop on the
// next frame instead of looping forever.
float BusWorking::barFill() const {
    const auto* image = parkingbar ? parkingbar->getComponent<engine::ui::Image>() : nullptr;
    return image ? image->fillAmount() : 1.0f;
}

void BusWorking::onStart() {
    passengersTotalCount = 0;
    passengerSittingCount = 0;
    // Replaces whatever the field held with the bus's own child; selectPassengers treats a missing
    // holder like an empty bus.
    passengers = gameObject().findChild("passengers");
}

void BusWorking::onEnable() {
    doorEvent_ = GameControl::BusDoorEvent.connect([this](bool open) { OpenDoor(open); });
}

// The handler captures this, so it must not stay connected once the bus is disabled.
void BusWorking::onDisable() { doorEvent_.disconnect(); }

void BusWorking::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    if (o.compareTag("parking")) enterStation(o);
    // Boarding needs a finished parking bar and a boarding not yet ended. It runs before the hit
    // check below and retags the passenger, so one who has just boarded can't also count as hit.
    if (o.compareTag("passenger") && parkingCompletedCheck && !passengerLoaded) boardPassenger(o);
    if (o.compareTag("passenger") && speed() > kHitSpeed) hitPassenger(o);
    if (o.compareTag("pumpparking")) enterPump(o);
    engine::log("Trigger enter in :" + o.tag());
    if (o.compareTag("trafic")) {
        // The speed to resume with is fetched before the mover is set to zero; onTriggerExit gives
        // it back when the car leaves.
        traficspeed = DetectPlayerAhead::resumeSpeed(o);
        if (auto* mover = o.getComponentInParent<engine::PathMover>()) mover->changeSpeed(0.0f);
    }
    // Water ends the level at once, without the 0.4 s wait that follows a hit.
    if (o.compareTag("water")) {
        if (levelFailReason) levelFailReason->setText("");
        if (gamecond) gamecond->LevelFail();
    }
}

void BusWorking::enterStation(engine::GameObject& zone) {
    // Dropping the tag keeps a second entry into this zone from starting the stop again.
    zone.setTag("Untagged");
    float fadeLength = 0.0f;
    if (auto* fade = fadingEffect ? fadingEffect->getComponent<engine::ClipAnimation>() : nullptr) {
        (void)fade->play();
        fadeLength = fade->clipLength();
    }
    startSequence(PauseRigisbody(engine::ObjectRef(&zone)));
    // The delay is the length of the fade clip, or zero when there is no fade.
    invoke("CheckComplete", fadeLength);
    parkingobj = &zone;
    engine::GameObject* marker = zone.child(0);
    // The icon is looked up through the marker, so it has to be removed before the marker is
    // destroyed.
    if (engine::MapIcon* icon = iconOn(marker)) icon->remove();
    engine::GameObject::destroy(marker);
}

engine::Sequence BusWorking::PauseRigisbody(engine::ObjectRef coll) {
    // Real seconds, so the wait doesn't stretch or shrink with the time scale.
    co_await engine::waitRealSeconds(0.3f);
    // Made kinematic before the jump, so that physics no longer drives the bus and speed() reads
    // zero while it is moved onto the zone's pose.
    if (engine::Rigidbody* b = body()) b->setIsKinematic(true);
    if (engine::GameObject* zone = coll.get()) {
        transform().setPosition(zone->transform().position());
        transform().setRotation(zone->transform().rotation());
    }
}

void BusWorking::CheckComplete() {
    parkingCompletedCheck = true;
    engine::log("completeeeee");
    startSequence(ParkingBarFillUp());
}

// Adds 0.03 per frame until the fill reaches 0.9, so an empty bar takes about 30 frames, half a
// second at 60 frames per second. The pace follows the frame rate, not the clock.
engine::Sequence BusWorking::ParkingBarFillUp() {
    engine::log("ParkingBarFillUp");
    show(parkingbar, true);
    for (;;) {
        co_await engine::nextFrame();
        if (barFill() < 0.9f) {
            setBarFill(barFill() + 0.03f);
            continue;
        }
        CheckParkingCompletion();
        co_return;
    }
}

void BusWorking::CheckParkingCompletion() {
    taskTotal += 1;
    engine::log("loacal task : " + std::to_string(taskTotal));
    // With TotalsParking at 2, the first stop makes taskTotal 1 and looks up the zone's waiting
    // passengers; the second makes it 2 and schedules the win for 10 seconds later, which leaves
    // time for the riders to get off.
    if (taskTotal == LevelManager::TotalsParking) {
        Constants::LevelOver = true;
        invoke("GameComplete", 10.0f);
    } else {
        stationPassengers = parkingobj ? parkingobj->findChild("passengers") : nullptr;
    }
    if (parkingobj && parkingobj->parent()) show(parkingobj->parent()->child(1), true);
    // Emptied here because ParkingBarFillUp continues from the current fill and would otherwise
    // finish the next stop at once.
    setBarFill(0.0f);
    show(parkingbar, false);
    show(vehicleControls, false);
    if (camcontrol) camcontrol->SetDoorCam();
    selectPassengers();
    // A second hold besides the kinematic flag: endBoarding clears that flag, but these
    // constraints stay until BackToControls lifts them.
    if (engine::Rigidbody* b = body()) b->setConstraints(engine::RigidbodyConstraints::FreezeAll);
    // When nobody waits, endBoarding has already run inside selectPassengers; its BackToControls
    // comes at 4 seconds, after this 1.5, so the map still ends up visible.
    invoke("miniMapDelay_Off", 1.5f);
}

// For example, 2 present gives 2, 4 gives 3, and 6 gives 3, 4 or 5.
int BusWorking::chooseCount(int present) {
    // From 3 up to one less than those present; a group of three or fewer all move, so the
    // count never exceeds who is there and is at least one whenever anyone is.
    return present > 3 ? engine::Random::range(3, present) : present;
}

// Marks the first count children in child order; one without a PassengerController uses up its
// turn but is skipped.
void BusWorking::chooseMovers(engine::GameObject* from, int count) {
    for (int i = 0; i < count; ++i) {
        engine::GameObject* p = from->child(i);
        if (auto* pc = p ? p->getComponent<PassengerController>() : nullptr) pc->ActiveNow = true;
    }
}

// Riders already aboard come first: while the bus holds any, the stop is for getting off and the
// waiting group is left alone. ActiveNow is set before the signals are raised, so listeners find
// the choice already made. The door signal carries false for leaving and true for boarding.
void BusWorking::selectPassengers() {
    engine::log("vehicle no : " + std::to_string(VehicleManager::vNo));
    if (passengers && passengers->childCount() > 0) {
        const int inBus = passengers->childCount();
        engine::log("passenger count : " + std::to_string(inBus));
        rand = chooseCount(inBus);
        chooseMovers(passengers, rand);
        GameControl::door.raise(false);
        GameControl::BusDoorEvent.raise(true);
        return;
    }
    // The station keeps one group per bus, picked by the vehicle number; a missing group counts as
    // zero waiting.
    engine::GameObject* group = stationPassengers ? stationPassengers->child(VehicleManager::vNo) : nullptr;
    const int waiting = group ? group->childCount() : 0;
    engine::log("station passenger : " + std::to_string(waiting));
    rand = chooseCount(waiting);
    if (group) chooseMovers(group, rand);
    GameControl::door.raise(true);
    GameControl::BusDoorEvent.raise(true);
    if (rand == 0) {
        // Nobody waits for this bus here: the boarding is over at once rather than leaving the
        // bus frozen with its controls hidden for good.
        engine::log("no passengers wait for bus " + std::to_string(VehicleManager::vNo) + " at this stop");
        endBoarding();
    }
}

void BusWorking::miniMapDelay_Off() { show(MiniMap, false); }

void BusWorking::boardPassenger(engine::GameObject& passenger) {
    if (auto* pc = passenger.getComponent<PassengerController>()) pc->isInBus = true;
    if (passengers) passenger.setParent(passengers, true);
    // The new tag keeps this passenger from being counted twice or taken for a hit.
    passenger.setTag("inbuspassenger");
    passengersTotalCount += 1;
    if (sound) sound->PassengerBoardSound();
    // Only the first passenger of a boarding starts the repeating check; checkPassengers blocks a
    // second timer until endBoarding clears it.
    if (!checkPassengers) {
        checkPassengers = true;
        invokeRepeating("checkpassengerSitting", 1.0f, 1.0f);
    }
}

void BusWorking::checkpassengerSitting() {
    // With 3 aboard and 2 seated the check waits for the next second; at 3 and 3 boarding ends.
    // The test for zero keeps 0 equal to 0 from passing as a full bus.
    if (passengersTotalCount != passengerSittingCount || passengersTotalCount <= 0) return;
    endBoarding();
}

// Reached from the seat check or straight from selectPassengers when nobody waits. Both counters
// are cleared together so that neither carries over, and the doors close at once while the
// controls return 4 seconds later.
void BusWorking::endBoarding() {
    passengersTotalCount = 0;
    passengerSittingCount = 0;
    invoke("BackToControls", 4.0f);
    checkPassengers = false;
    passengerLoaded = true;
    GameControl::BusDoorEvent.raise(false);
    if (engine::Rigidbody* b = body()) b->setIsKinematic(false);
    cancelInvoke("checkpassengerSitting");
    LevelServices::current().ShowInterstitial();
}

void BusWorking::BackToControls() {
    show(vehicleControls, true);
    if (engine::Rigidbody* b = body()) b->setConstraints(engine::RigidbodyConstraints::None);
    if (camcontrol) camcontrol->ResetCamPosition();
    show(MiniMap, true);
    show(SpeedUppassengers, false);
    // Set to 1 whatever the scale was, so a speed-up used during boarding doesn't carry on into
    // driving.
    engine::Time::setTimeScale(1.0f);
}

// The sound belongs to the closing call only, and plays even when no doors are set.
void BusWorking::OpenDoor(bool temp) {
    if (!temp && sound) sound->BusDoorOpenSound(false);
    if (!doors) return;
    for (const auto& door : doors->children()) {
        engine::GameObject* panel = door->child(0);
        auto* animator = panel ? panel->getComponent<engine::Animator>() : nullptr;
        if (!animator) continue;
        // The opposite flag is cleared first, so the animator doesn't hold both as true.
        animator->setBool(temp ? "doorclose" : "dooropen", false);
        animator->setBool(temp ? "dooropen" : "doorclose", true);
    }
}

void BusWorking::hitPassenger(engine::GameObject& passenger) {
    // Untagged so that touching the same passenger again doesn't report a second hit.
    passenger.setTag("Untagged");
    if (levelFailReason) levelFailReason->setText("You hit the passengers");
    if (sound) sound->BusHitSound();
    // Delayed because LevelFail freezes time and silences the level as soon as it runs.
    invoke("LevelFailDelay", 0.4f);
}

void BusWorking::enterPump(engine::GameObject& pump) {
    if (VehicleManager::vehicleManager) VehicleManager::vehicleManager->StopVehicle(true);
    pump.setActive(false);
    // The sequence runs on the bus, since the pump has just been deactivated and stays off until
    // the wait is over.
    startSequence(ResetPumpParking(engine::ObjectRef(&pump)));
    if (engine::MapIcon* icon = iconOn(pump.child(0))) icon->hide();
    float wait = 0.0f;
    if (auto* animator = fuelBars ? fuelBars->getComponent<engine::Animator>() : nullptr) {
        animator->setBool("open", true);
        wait = animator->currentStateLength(0);
    }
    // The wait stays zero when there is no fuel panel animator.
    invoke("SetFuelBar", wait);
}

engine::Sequence BusWorking::ResetPumpParking(engine::ObjectRef pumpRef) {
    // Unlike the pose lock's wait, this one follows game time. The pump is held by a checked
    // reference because it may be destroyed during the 10 seconds.
    co_await engine::waitSeconds(10.0f);
    engine::GameObject* pump = pumpRef.get();
    if (!pump) co_return;
    pump->setActive(true);
    if (engine::MapIcon* icon = iconOn(pump->child(0))) icon->show();
}

void BusWorking::SetFuelBar() {
    if (time) time->ResetTime();
}

void BusWorking::LevelFailDelay() {
    if (gamecond) gamecond->LevelFail();
}

void BusWorking::GameComplete() {
    if (gamecond) gamecond->LevelComplete();
}

void BusWorking::StopHereTextDisable() {
    if (StopHereText) StopHereText->gameObject().setActive(false);
}

void BusWorking::onTriggerExit(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    if (o.compareTag("checkdirection")) show(TurnArround, false);
    if (o.compareTag("park1") || o.compareTag("park2") || o.compareTag("park3") || o.compareTag("park4")) {
        // Ends every sequence this bus is running, a bar fill in progress included, so the stop
        // can't complete after the bus has left; the bar is then hidden and emptied for the next
        // try.
        stopAllSequences();
        show(parkingbar, false);
        setBarFill(0.0f);
    }
    if (o.compareTag("trafic")) {
        if (auto* mover = o.getComponentInParent<engine::PathMover>()) mover->changeSpeed(traficspeed);
    }
}

void BusWorking::onCollisionEnter(const engine::Collision& /*collision*/) {
    engine::log("colllider with");
    // speed() is zero for a kinematic bus, so a bump while it is held at a stop stays silent.
    if (speed() > kCrashSpeed) {
        engine::log("colllider with after");
        if (sound) sound->BusHitSound();
    }
}
