/*
 * Runs the garage around one index, vehiclecount, which show() moves together with the active
 * child of `vehicle` and the saved selection. SetLock turns the saved lock keys into the overlay,
 * buy button and price, and Play then goes by the overlay. Purchases and video rewards change the
 * saved cash and call setcash to redraw it. The stat bars are filled by sequences that
 * SetProperties stops and restarts for each bus shown.
 */
#include "game/menus/vehicleSelection.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/MenuPress.h"
#include "game/menus/SoundManager.h"
#include "game/saved/PrefKeys.h"
#include "game/services/AdsManager.h"

namespace {

constexpr int kRewardCash = 500;

// A bus missing from a stat list reads 0, so fillBar takes a single step and leaves its bar at
// 0.02.
float entry(const std::vector<float>& values, int index) {
    return index >= 0 && index < static_cast<int>(values.size()) ? values[static_cast<size_t>(index)] : 0.0f;
}

}  // namespace

void vehicleSelection::describe(engine::Fields<vehicleSelection>& f) {
    f.field("vehiclelock", &vehicleSelection::vehiclelock)
        .field("lockedDialoge", &vehicleSelection::lockedDialoge)
        .field("vehicle", &vehicleSelection::vehicle)
        .field("cashtext", &vehicleSelection::cashtext)
        .field("vehicleprice", &vehicleSelection::vehicleprice)
        .field("Buybtn", &vehicleSelection::Buybtn)
        .field("vehicleprices", &vehicleSelection::vehicleprices)
        .field("sound", &vehicleSelection::sound)
        .field("cashWaringDialoge", &vehicleSelection::cashWaringDialoge)
        .field("ConratulationDialoge", &vehicleSelection::ConratulationDialoge)
        .field("ConratulationDialoge_text", &vehicleSelection::ConratulationDialoge_text)
        .field("SpeedBar", &vehicleSelection::SpeedBar)
        .field("engineBar", &vehicleSelection::engineBar)
        .field("SteerBar", &vehicleSelection::SteerBar)
        .field("Powerbar", &vehicleSelection::Powerbar)
        .field("SpeedBarValue", &vehicleSelection::SpeedBarValue)
        .field("EngineBarValue", &vehicleSelection::EngineBarValue)
        .field("SteerBarValue", &vehicleSelection::SteerBarValue)
        .field("PowerBarValue", &vehicleSelection::PowerBarValue)
        .field("rewardedVideoBtn", &vehicleSelection::rewardedVideoBtn)
        .call("setcash", &vehicleSelection::setcash)
        .call("SetLock", &vehicleSelection::SetLock)
        .call("NextVehicle", &vehicleSelection::NextVehicle)
        .call("PrevVehicle", &vehicleSelection::PrevVehicle)
        .call("BuyBtn", &vehicleSelection::BuyBtn)
        .call("Play", &vehicleSelection::Play)
        .call("Back", &vehicleSelection::Back)
        .call("ButtonReleased", &vehicleSelection::ButtonReleased)
        .call("Locked", &vehicleSelection::Locked)
        .call("lockedOKBtn", &vehicleSelection::lockedOKBtn)
        .call("CashWarningBack", &vehicleSelection::CashWarningBack)
        .call("Congrats_Ok", &vehicleSelection::Congrats_Ok)
        .call("WatchVideo", &vehicleSelection::WatchVideo)
        .call("EarnReward_FromVideo", &vehicleSelection::EarnReward_FromVideo)
        .call("SetProperties", &vehicleSelection::SetProperties)
        .call("resetBars", &vehicleSelection::resetBars);
}

void vehicleSelection::onEnable() {
    // The reward arrives through this signal, not as a result of WatchVideo, and is handled only
    // while the component is enabled.
    reward_ = AdsManager::RewardedVideoComplete.connect(
        [this](std::string placement) { EarnReward_FromVideo(std::move(placement)); });
}

void vehicleSelection::onDisable() { reward_.disconnect(); }

void vehicleSelection::onStart() {
    {
        // Each visit starts again at bus 0 and marks it owned, so there is a bus to drive even on
        // a new save. vehiclecount is already 0, and child 0 should be the active one, because
        // show() is not called here.
        engine::Prefs::Transaction defaults;
        PrefKeys::vehicle.set(0);
        PrefKeys::vehiclelock(0).set(1);
    }
    setcash();
    SetLock();
    SetProperties(0);
    if (AdsManager::instance()->CheckRewardedVideoIsAvailable())
        for (engine::GameObject* b : rewardedVideoBtn) MenuPress::show(b, true);
    AdsManager::instance()->ShowInterstitial();
}

void vehicleSelection::setcash() {
    if (cashtext) cashtext->setText(std::to_string(PrefKeys::cash.get(0)));
}

int vehicleSelection::price(int index) const {
    if (index >= 0 && index < static_cast<int>(vehicleprices.size()))
        return vehicleprices[static_cast<size_t>(index)];
    // Every bus must have a price; one without is treated as out of reach rather than free.
    engine::Log::write("vehicleSelection: no price for bus " + std::to_string(index));
    // The largest int makes BuyBtn's cash < cost test refuse the purchase for any smaller balance.
    return INT32_MAX;
}

// The lock state is looked up by the active child's index but the price by vehiclecount, so the
// two must agree when this runs.
void vehicleSelection::SetLock() {
    if (!vehicle) return;
    for (int i = 0; i < vehicle->childCount(); ++i) {
        if (!vehicle->child(i)->activeSelf()) continue;
        const bool owned = PrefKeys::vehiclelock(i).get() == 1;
        MenuPress::show(Buybtn, !owned);
        MenuPress::show(vehiclelock, !owned);
        // An owned bus has no price: the last locked bus's must not stay on show.
        if (vehicleprice) vehicleprice->setText(owned ? std::string() : std::to_string(price(vehiclecount)));
    }
}

// Callers make sure `vehicle` is set and has children. The old bus is hidden before the index
// changes, and the new one is activated before SetLock, which searches for the active child.
void vehicleSelection::show(int index) {
    if (engine::GameObject* bus = vehicle->child(vehiclecount)) bus->setActive(false);
    vehiclecount = index;
    if (engine::GameObject* bus = vehicle->child(vehiclecount)) bus->setActive(true);
    // A locked bus is saved as the selection too; Play is what keeps it from being driven.
    PrefKeys::vehicle.set(vehiclecount);
    SetLock();
    SetProperties(vehiclecount);
}

void vehicleSelection::NextVehicle(engine::GameObject* obj) {
    MenuPress::click(sound);
    MenuPress::scale(obj, 0.8f);
    if (!vehicle || vehicle->childCount() == 0) return;
    // Wraps past the end: with five buses, index 4 gives 5 > 4 and goes to 0.
    show(vehiclecount + 1 > vehicle->childCount() - 1 ? 0 : vehiclecount + 1);
}

void vehicleSelection::PrevVehicle(engine::GameObject* obj) {
    MenuPress::click(sound);
    MenuPress::scale(obj, 0.8f);
    if (!vehicle || vehicle->childCount() == 0) return;
    // Wraps the other way: with five buses, index 0 gives -1 and goes to 4.
    show(vehiclecount - 1 < 0 ? vehicle->childCount() - 1 : vehiclecount - 1);
}

void vehicleSelection::BuyBtn(engine::GameObject* /*obj*/) {
    MenuPress::click(sound);
    const int cost = price(vehiclecount);
    const int cash = PrefKeys::cash.get();
    // Cash equal to the price is enough: 500 buys a 500 bus and leaves 0.
    if (cash < cost) {
        MenuPress::show(cashWaringDialoge, true);
        return;
    }
    {
        // The price and the bus are saved together: a kill between them must not keep one.
        engine::Prefs::Transaction purchase;
        PrefKeys::cash.add(-static_cast<std::int64_t>(cost));
        PrefKeys::vehiclelock(vehiclecount).set(1);
    }
    setcash();
    // The lock key is now 1, so this hides the overlay and buy button and clears the price, which
    // lets Play load the next scene.
    SetLock();
    MenuPress::show(ConratulationDialoge, true);
    if (ConratulationDialoge_text)
        ConratulationDialoge_text->setText("Congratulation! you unlocked bus succesfully.");
}

void vehicleSelection::Play(engine::GameObject* obj) {
    MenuPress::click(sound);
    MenuPress::scale(obj, 0.8f);
    engine::Log::write("vehicle no : " + std::to_string(PrefKeys::vehicle.get()));
    // The overlay was set by the last SetLock, so any change to a lock key must be followed by
    // that call. Play and Back load the neighbouring scene indices and so depend on the scene
    // order.
    if (vehiclelock && vehiclelock->activeSelf())
        Locked();
    else
        engine::SceneManager::loadScene(engine::SceneManager::activeSceneIndex() + 1);
}

void vehicleSelection::Back(engine::GameObject* obj) {
    MenuPress::click(sound);
    MenuPress::scale(obj, 0.8f);
    engine::SceneManager::loadScene(engine::SceneManager::activeSceneIndex() - 1);
}

// Undoes the 0.8 scale that the press handlers give a button.
void vehicleSelection::ButtonReleased(engine::GameObject* btn) { MenuPress::scale(btn, 1.0f); }

void vehicleSelection::Locked() { MenuPress::show(lockedDialoge, true); }

void vehicleSelection::lockedOKBtn(engine::GameObject* /*obj*/) {
    MenuPress::click(sound);
    MenuPress::show(lockedDialoge, false);
}

void vehicleSelection::CashWarningBack() {
    MenuPress::click(sound);
    MenuPress::show(cashWaringDialoge, false);
}

void vehicleSelection::Congrats_Ok() {
    MenuPress::click(sound);
    MenuPress::show(ConratulationDialoge, false);
}

void vehicleSelection::WatchVideo() {
    // Availability is asked again at the press, since it may have changed after onStart showed the
    // buttons.
    if (AdsManager::instance()->CheckRewardedVideoIsAvailable())
        AdsManager::instance()->ShowRewardedVideo(std::string());
}

void vehicleSelection::EarnReward_FromVideo(std::string /*placement*/) {
    PrefKeys::cash.add(kRewardCash);
    setcash();
}

void vehicleSelection::SetProperties(int vehicleno) {
    // Without this stop, the previous bus's fillBar would keep running on the same bars, adding a
    // second 0.02 each frame and heading for the old target. The reset to 0 comes before the new
    // sequences because they grow from the current fill.
    stopAllSequences();
    resetBars();
    startSequence(fillBar(SpeedBar, entry(SpeedBarValue, vehicleno)));
    startSequence(fillBar(engineBar, entry(EngineBarValue, vehicleno)));
    startSequence(fillBar(SteerBar, entry(SteerBarValue, vehicleno)));
    startSequence(fillBar(Powerbar, entry(PowerBarValue, vehicleno)));
}

void vehicleSelection::resetBars() {
    for (engine::ui::Image* bar : {SpeedBar, engineBar, SteerBar, Powerbar})
        if (bar) bar->setFillAmount(0.0f);
}

// A target of 0.49 passes 0.48, steps to 0.50 and ends there after 25 frames, so a bar can finish
// up to one step above its target.
engine::Sequence vehicleSelection::fillBar(engine::ui::Image* bar, float target) {
    if (!bar) co_return;
    // Grows by 0.02 a frame and stops at the first value above the target; a target of 1 or
    // more keeps the bar full until the next SetProperties stops it.
    while (bar->fillAmount() <= target) {
        // The wait hands control back to the engine on every pass; without it, a target of 1 or
        // more would loop without end inside one frame.
        co_await engine::nextFrame();
        bar->setFillAmount(bar->fillAmount() + 0.02f);
    }
}
