/*
 * Walks a new player through the driving hints as a small state machine held in step_. onStart
 * decides whether the guide runs; onUpdate then waits for a control scheme and, once doneNow()
 * reports that the current hint was followed, moves on through show(). Running out of hints, Skip
 * and the end of the level all meet in finish(), which hides the box and stores that the guide is
 * done. The bus is reached through the panel, so a missing panel or bus can leave a hint standing.
 */
#include "game/driving/FirstRunGuide.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/driving/GameControl.h"
#include "game/driving/VehicleStandardInput.h"
#include "game/menus/Constants.h"
#include "game/menus/ModeSelection.h"
#include "game/mission/BusWorking.h"
#include "game/mission/GameCompleteScript.h"
#include "game/mission/LevelManager.h"
#include "game/saved/PrefKeys.h"

namespace {

constexpr float kSteered = 0.3f;  // steering input (of 1) that counts as steering

void showObject(engine::GameObject* o, bool on) {
    if (o) o->setActive(on);
}

}  // namespace

void FirstRunGuide::describe(engine::Fields<FirstRunGuide>& f) {
    f.field("panel", &FirstRunGuide::panel)
        .field("box", &FirstRunGuide::box)
        .field("hint", &FirstRunGuide::hint)
        .field("skip", &FirstRunGuide::skip)
        .call("Skip", &FirstRunGuide::Skip);
}

void FirstRunGuide::onEnable() {
    ended_ = GameCompleteScript::levelEnded.connect([this] {
        // With the guide over or not meant for this level, step_ is Done and the stored mark is
        // left alone.
        if (step_ != Step::Done) finish();
    });
}

void FirstRunGuide::onDisable() { ended_.disconnect(); }

void FirstRunGuide::onStart() {
    const bool firstRun =
        !ModeSelection::FreeMoode && LevelManager::LevelNumber == 1 && PrefKeys::opt_guide_done.get() != 1;
    step_ = firstRun ? Step::Waiting : Step::Done;
    showObject(box, false);
    showObject(skip, false);
}

void FirstRunGuide::Skip() {
    if (step_ == Step::Done) return;
    engine::log("guide: skipped");
    finish();
}

void FirstRunGuide::finish() {
    step_ = Step::Done;
    showObject(box, false);
    showObject(skip, false);
    PrefKeys::opt_guide_done.set(1);
}

void FirstRunGuide::show(Step step) {
    step_ = step;
    const char* line = nullptr;
    switch (step) {
        case Step::Go:
            line = kGoHint;
            break;
        case Step::Steer:
            // Tilt is tested first, as ControlSchemeView does, so the hint names the controls on
            // screen.
            line = Constants::tiltcontrol ? kTiltHint : Constants::steercontrol ? kWheelHint : kButtonsHint;
            break;
        case Step::Stop:
            line = kStopHint;
            break;
        case Step::Door:
            line = kDoorHint;
            // The flag flips with every press, so its present value is kept and a change from it,
            // not true, counts as a press.
            doorFlag_ = panel && panel->temp;
            break;
        case Step::Waiting:
        case Step::Done:
            break;
    }
    if (!line) {
        finish();
        return;
    }
    if (hint) hint->setText(line);
    showObject(box, true);
    showObject(skip, true);
}

// Whether the player has done what the hint on screen says.
bool FirstRunGuide::doneNow() const {
    VehicleStandardInput* input = panel ? panel->vehiclecontrols : nullptr;
    BusWorking* work = input ? input->getComponent<BusWorking>() : nullptr;
    switch (step_) {
        case Step::Go:
            return input && input->forwardInput > 0.1f;
        // The sign is left or right; either arrow button gives a full 1 and passes, while exactly
        // 0.3 does not.
        case Step::Steer:
            return input && std::fabs(input->steerInput) > kSteered;
        // In the zone the stop takes the bus: its bar starts to fill.
        case Step::Stop:
            return work && work->parkingobj != nullptr;
        // The door pressed (the panel's door flag flips), or the boarding the stop runs is over.
        case Step::Door:
            return (panel && panel->temp != doorFlag_) || (work && work->passengerLoaded);
        case Step::Waiting:
        case Step::Done:
            return false;
    }
    return false;
}

void FirstRunGuide::onUpdate() {
    if (step_ == Step::Done) return;
    if (step_ == Step::Waiting) {
        // The hints start once the player has picked a scheme: they name its controls.
        if (Constants::starttime) show(Step::Go);
        return;
    }
    if (!doneNow()) return;
    // The steps follow the order of the enum: after Door comes Done, for which show() finds no
    // line and calls finish().
    Step next = static_cast<Step>(static_cast<int>(step_) + 1);
    if (next == Step::Steer && PrefKeys::opt_assist_steer.get() == 1) next = Step::Stop;
    show(next);
}
