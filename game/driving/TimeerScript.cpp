/*
 * Runs the level's clock and shows it as fuel, one second of budget being one unit on the bar.
 * settime() takes the level's minutes and starts a countdown that burns a unit a second; it
 * reports failure at zero, or stops early with game time frozen to show the fuel dialog.
 * ResetTime() takes a full budget again, refills the bar frame by frame and hands over to
 * StartFuelAgain(), which restarts the countdown. The counting_ flag ties these paths together: a
 * stop has to clear it before a new countdown can start.
 */
#include "game/driving/TimeerScript.h"

#include <charconv>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menus/Constants.h"
#include "game/menus/ModeSelection.h"
#include "game/mission/GameCompleteScript.h"
#include "game/mission/LevelManager.h"
#include "game/mission/LevelServices.h"
#include "game/mission/VehicleManager.h"

namespace {

constexpr engine::Color kRed{1, 0, 0, 1};
constexpr engine::Color kGreen{0, 1, 0, 1};

// Shortest decimal form: whole numbers without a decimal point.
std::string shortest(float v) {
    char buffer[32];
    // to_chars writes no terminating zero, so the string is built from the start and end pointers.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return {buffer, result.ptr};
}

}  // namespace

void TimeerScript::describe(engine::Fields<TimeerScript>& fields) {
    fields.field("min", &TimeerScript::min)
        .field("sec", &TimeerScript::sec)
        .field("gamecond", &TimeerScript::gamecond)
        .field("levelsMin", &TimeerScript::levelsMin)
        .field("timebar", &TimeerScript::timebar)
        .field("percentgText", &TimeerScript::percentgText)
        .field("fuelPercentage", &TimeerScript::fuelPercentage)
        .field("fuelOnceDone", &TimeerScript::fuelOnceDone)
        .field("FuelShortDialoge", &TimeerScript::FuelShortDialoge)
        .field("seconds", &TimeerScript::seconds)
        .field("levelFailReasonText", &TimeerScript::levelFailReasonText)
        .call("settime", &TimeerScript::settime)
        .call("StartTimeAgain", &TimeerScript::StartTimeAgain)
        .call("ResetTime", &TimeerScript::ResetTime)
        .call("StartFuelAgain", &TimeerScript::StartFuelAgain);
}

void TimeerScript::takeBudget() {
    if (ModeSelection::FreeMoode) {
        min = kFreeRideMinutes;
    } else if (LevelManager::LevelNumber >= 1 &&
               LevelManager::LevelNumber <= static_cast<int>(levelsMin.size())) {
        // Levels count from 1 and the list from 0: level 3 reads levelsMin[2].
        min = levelsMin[static_cast<size_t>(LevelManager::LevelNumber - 1)];
    } else {
        engine::log("TimeerScript: levelsMin has no entry for level " +
                    std::to_string(LevelManager::LevelNumber) + ": using " + shortest(kFreeRideMinutes) +
                    " minutes");
        min = kFreeRideMinutes;
    }
    sec = min * 60.0f;
}

int TimeerScript::percentage() const {
    const float full = min * 60.0f;
    if (!timebar || full <= 0.0f) return 0;
    // Measured against the whole budget and truncated: with min at 2, a bar value of 19 gives 19 /
    // 120 * 100 = 15.8, shown as 15.
    return static_cast<int>(timebar->value() / full * 100.0f);
}

void TimeerScript::showPercentage(const char* suffix) {
    fuelPercentage = percentage();
    if (percentgText) percentgText->setText(std::to_string(fuelPercentage) + suffix);
}

void TimeerScript::settime() {
    takeBudget();
    if (timebar) {
        timebar->setRange(timebar->minValue(), sec);
        timebar->setValue(sec);
    }
    startCountdown();
}

void TimeerScript::StartTimeAgain() { startCountdown(); }

void TimeerScript::startCountdown() {
    // The fuel dialog's buttons can be pressed again while a countdown runs; a second one
    // would burn the fuel twice as fast, so at most one runs.
    if (counting_) return;
    counting_ = true;
    startSequence(TimeRun());
}

void TimeerScript::stopAll() {
    stopAllSequences();
    counting_ = false;
}

void TimeerScript::onDisable() { counting_ = false; }  // deactivation stops the sequences

engine::Sequence TimeerScript::TimeRun() {
    for (;;) {
        co_await engine::waitSeconds(1.0f);
        // The loop keeps waking while starttime is off or the level is over, but burns nothing
        // then.
        if (sec > 0.0f && Constants::starttime && !Constants::LevelOver) {
            sec -= 1.0f;
            if (seconds) seconds->setText(shortest(sec));
            if (timebar) timebar->setValue(timebar->value() - 1.0f);
            showPercentage("%");
            // Truncation can hold 15 for more than one tick (19 and 18 of 120), so a video that
            // was not available on the first may still be found on the next.
            if (fuelPercentage == 15 && !fuelOnceDone &&
                LevelServices::current().CheckRewardedVideoIsAvailable()) {
                fuelOnceDone = true;
                if (percentgText) percentgText->setColor(kRed);
                if (FuelShortDialoge) FuelShortDialoge->setActive(true);
                engine::Time::setTimeScale(0.0f);
                // Clears counting_ as well; otherwise startCountdown() would return early and the
                // fuel could not start running again.
                stopAll();
                co_return;
            }
        }
        if (sec <= 0.0f) {
            if (levelFailReasonText) levelFailReasonText->setText("You are out of fuel!");
            if (gamecond) gamecond->LevelFail();
        }
    }
}

void TimeerScript::ResetTime() {
    // The countdown must not drain the bar while FuelBarFill() raises it.
    stopAll();
    takeBudget();
    if (percentgText) percentgText->setColor(kGreen);
    startSequence(FuelBarFill());
}

// Adds one unit per frame, each step a new sequence, so a bar at 18 of 120 is full after 102
// frames. Without a bar it goes straight to the closing step.
engine::Sequence TimeerScript::FuelBarFill() {
    co_await engine::nextFrame();
    if (timebar && timebar->value() != timebar->maxValue()) {
        timebar->setValue(timebar->value() + 1.0f);
        showPercentage(" %");
        startSequence(FuelBarFill());
        co_return;
    }
    stopAll();
    float wait = 0.0f;
    engine::GameObject* panel = timebar ? timebar->gameObject().parent() : nullptr;
    if (auto* animator = panel ? panel->getComponent<engine::Animator>() : nullptr) {
        animator->setBool("open", false);
        animator->setBool("close", true);
        // Delays the restart by the length of the panel's current animation state; with no
        // animator the delay stays 0.
        wait = animator->currentStateLength(0);
    }
    invoke("StartFuelAgain", wait);
}

void TimeerScript::StartFuelAgain() {
    if (VehicleManager::vehicleManager) VehicleManager::vehicleManager->StopVehicle(false);
    // sec already holds the full budget taken by ResetTime(), so only the countdown is started
    // here, not settime().
    startCountdown();
}
