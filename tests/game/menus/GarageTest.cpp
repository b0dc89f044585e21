/*
 * Plays through the garage screen: browsing the five buses, buying one, earning cash from videos,
 * starting the game and going back. The fixture builds the screen by hand in scene 4 and wires it
 * to a vehicleSelection component; the tests then call its button handlers directly. Cash, the
 * chosen bus and the ownership of each bus live in the preferences, so a test seeds them before
 * open() and reads them back afterwards. Scene changes show only after a frame has run.
 */
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/vehicleSelection.h"
#include "game/saved/PrefKeys.h"
#include "tests/game/menus/MenuFixture.h"

using menus_test::MenuTest;

namespace {

struct Garage : MenuTest {
    vehicleSelection* g = nullptr;
    engine::GameObject* buses = nullptr;
    engine::GameObject* videoButton = nullptr;

    void open() {
        enterScene(4);
        buses = object("Buses");
        // Only bus 0 starts visible. The child order is the bus number, which also indexes the
        // price and bar value lists below.
        for (int i = 0; i < 5; ++i) object("Bus" + std::to_string(i), buses, i == 0);
        g = &object("Garage")->addComponent<vehicleSelection>();
        g->vehicle = buses;
        g->vehiclelock = object("Lock");
        g->Buybtn = object("Buy");
        g->lockedDialoge = object("LockedDialog", nullptr, false);
        g->cashWaringDialoge = object("CashWarning", nullptr, false);
        g->ConratulationDialoge = object("Congrats", nullptr, false);
        g->ConratulationDialoge_text = text("CongratsText");
        g->cashtext = text("Cash");
        g->vehicleprice = text("Price");
        g->vehicleprices = {0, 15000, 30000, 50000, 80000};
        g->SpeedBar = bar("Speed");
        g->engineBar = bar("Engine");
        g->SteerBar = bar("Steer");
        g->Powerbar = bar("Power");
        g->SpeedBarValue = {0.5f, 0.6f, 0.7f, 0.8f, 1.0f};
        g->EngineBarValue = {0.4f, 0.5f, 0.6f, 0.7f, 0.9f};
        g->SteerBarValue = {0.9f, 0.8f, 0.7f, 0.6f, 0.5f};
        g->PowerBarValue = {0.3f, 0.5f, 0.7f, 0.8f, 0.95f};
        videoButton = object("Video", nullptr, false);
        g->rewardedVideoBtn = {videoButton};
        // The fields above are filled before the component gets its first frame, which brings the
        // stored values and labels up to date.
        frames(1);
    }
    // Returns the lowest active child, or -1 when every bus is hidden.
    int shown() const {
        for (int i = 0; i < buses->childCount(); ++i)
            if (buses->child(i)->activeSelf()) return i;
        return -1;
    }
};

}  // namespace

TEST_F(Garage, AFreshInstallShowsBusZeroOwnedAndTheOthersForSale) {
    PrefKeys::vehicle.set(3);
    open();
    // The stored choice of 3 does not survive opening: the screen starts on bus 0 and writes that
    // back.
    EXPECT_EQ(PrefKeys::vehicle.get(), 0);
    EXPECT_EQ(PrefKeys::vehiclelock(0).get(), 1);
    EXPECT_EQ(g->cashtext->text(), "0");
    EXPECT_FALSE(g->Buybtn->activeSelf());
    EXPECT_FALSE(g->vehiclelock->activeSelf());
    g->NextVehicle(nullptr);
    EXPECT_TRUE(g->Buybtn->activeSelf());
    EXPECT_EQ(g->vehicleprice->text(), "15000");
    g->BuyBtn(nullptr);
    EXPECT_TRUE(g->cashWaringDialoge->activeSelf());
    // Ownership is the value 1 exactly, so the check is for "not 1" and leaves open what a bus
    // that is not owned has stored.
    EXPECT_NE(PrefKeys::vehiclelock(1).get(), 1);
    EXPECT_FALSE(videoButton->activeSelf()) << "no rewarded video was ready";
}

TEST_F(Garage, CashEqualToThePriceBuysTheBus) {
    // Exactly the price of bus 1, the edge case of the comparison: 15000 - 15000 leaves 0.
    PrefKeys::cash.set(15000);
    open();
    g->NextVehicle(nullptr);
    g->BuyBtn(nullptr);
    EXPECT_EQ(PrefKeys::cash.get(), 0);
    EXPECT_EQ(PrefKeys::vehiclelock(1).get(), 1);
    EXPECT_EQ(g->cashtext->text(), "0");
    EXPECT_FALSE(g->Buybtn->activeSelf());
    EXPECT_TRUE(g->ConratulationDialoge->activeSelf());
    EXPECT_EQ(g->ConratulationDialoge_text->text(), "Congratulation! you unlocked bus succesfully.");
}

TEST_F(Garage, BrowsingWrapsBothWaysAndPlayRefusesALockedBus) {
    open();
    g->PrevVehicle(nullptr);
    EXPECT_EQ(shown(), 4);
    // Browsing stores the shown bus at once, locked or not. Ownership is checked only when Play is
    // pressed.
    EXPECT_EQ(PrefKeys::vehicle.get(), 4);
    g->NextVehicle(nullptr);
    EXPECT_EQ(shown(), 0);
    g->PrevVehicle(nullptr);
    g->Play(nullptr);
    frames(1);
    EXPECT_TRUE(g->lockedDialoge->activeSelf());
    EXPECT_EQ(scene(), 4);
    EXPECT_TRUE(engine::Log::hasLine("vehicle no : 4"));
    g->NextVehicle(nullptr);
    g->Play(nullptr);
    frames(1);
    EXPECT_EQ(scene(), 5);
}

TEST_F(Garage, EachRewardedVideoPaysFiveHundred) {
    // Has to match the rewarded id that MenuTest gives its ads manager, and to be in place before
    // open(), since the button is expected to be visible right after it.
    sdk->readyRewarded.insert("rewarded-0");
    open();
    EXPECT_TRUE(videoButton->activeSelf());
    AdsManager::RewardedVideoComplete.raise("anything");
    AdsManager::RewardedVideoComplete.raise("");
    // Two events at 500 each; the text they carry makes no difference.
    EXPECT_EQ(PrefKeys::cash.get(), 1000);
    EXPECT_EQ(g->cashtext->text(), "1000");
}

TEST_F(Garage, BarsStopJustAboveTheirTargetsAndRestartOnBrowse) {
    open();
    // A bar gains 0.02 a frame until it passes its target. The highest target of bus 0 is 0.9,
    // reached in about 45 frames, so 60 are enough for all four, and none can end more than one
    // step higher, at 0.92.
    frames(60);
    EXPECT_EQ(g->SpeedBar->fillAmount(), 0.50000006f) << "25 additions: the first sum above 0.5";
    for (engine::ui::Image* bar : {g->engineBar, g->SteerBar, g->Powerbar})
        EXPECT_LT(bar->fillAmount(), 0.92f);
    EXPECT_GT(g->Powerbar->fillAmount(), 0.3f);
    g->NextVehicle(nullptr);
    EXPECT_EQ(g->SpeedBar->fillAmount(), 0.0f) << "a new bus restarts every bar from empty";
    frames(3);
    // Three steps of 0.02. Bus 1 has a speed target of 0.6, so its bar later stops between 0.6 and
    // 0.62.
    EXPECT_NEAR(g->SpeedBar->fillAmount(), 0.06f, 1e-5f);
    frames(60);
    EXPECT_GT(g->SpeedBar->fillAmount(), 0.6f);
    EXPECT_LE(g->SpeedBar->fillAmount(), 0.62f);
}

TEST_F(Garage, AnOwnedBusShowsNoPrice) {
    PrefKeys::cash.set(15000);
    open();
    g->NextVehicle(nullptr);
    ASSERT_EQ(g->vehicleprice->text(), "15000");
    g->PrevVehicle(nullptr);
    EXPECT_EQ(g->vehicleprice->text(), "") << "back on the owned bus 0";
    g->NextVehicle(nullptr);
    g->BuyBtn(nullptr);
    EXPECT_EQ(g->vehicleprice->text(), "") << "bus 1, just bought";
}

// Back leaves for the screen below, once, with the press shown; it buys, unlocks and chooses
// nothing on the way.
TEST_F(Garage, BackLoadsTheScreenBelowAndChangesNothingElse) {
    // Enough for bus 2 at 30000, so the unchanged cash below shows that leaving did not buy it.
    PrefKeys::cash.set(90000);
    open();
    g->NextVehicle(nullptr);
    g->NextVehicle(nullptr);
    engine::GameObject* back = object("Back");
    // Entering the garage was a load as well, so the count is compared with its value before the
    // press.
    const int before = loads();
    g->Back(back);
    EXPECT_FLOAT_EQ(back->transform().localScale().x, 0.8f);
    EXPECT_EQ(scene(), 4) << "the load happens at the end of the frame";
    frames(1);
    EXPECT_EQ(scene(), 3);
    EXPECT_EQ(loads(), before + 1);
    EXPECT_EQ(PrefKeys::cash.get(), 90000);
    EXPECT_EQ(PrefKeys::vehicle.get(), 2) << "the bus browsed to stays the choice";
    EXPECT_NE(PrefKeys::vehiclelock(2).get(), 1);
}
