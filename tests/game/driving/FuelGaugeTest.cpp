/*
 * Drives the fuel countdown of TimeerScript through a run: units fall one per second, the low-fuel
 * offer stops the game, an empty gauge fails the level and a refill starts the clock again. The
 * fixture wires the timer to its bar, labels and dialogs, then tests call its methods and step
 * engine frames. Static values steer it too: the level number, the free ride flag, the start and
 * level-over flags and the time scale.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/Animator.h"
#include "engine/core/ComponentType.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/driving/TimeerScript.h"
#include "game/mission/GameCompleteScript.h"
#include "tests/game/support/GameFixture.h"

using engine::GameObject;

namespace {

// Members initialise in the order written, so panel has to stay above panelAnimator and bar, whose
// initialisers use it.
struct FuelGauge : gametest::GameFixture {
    GameObject* panel = make("fuelpanel");
    engine::Animator& panelAnimator = panel->addComponent<engine::Animator>();
    engine::ui::Slider& bar = make("timebar", panel)->addComponent<engine::ui::Slider>();
    engine::ui::Text& percent = make("percent")->addComponent<engine::ui::Text>();
    engine::ui::Text& secondsText = make("seconds")->addComponent<engine::ui::Text>();
    engine::ui::Text& reason = make("reason")->addComponent<engine::ui::Text>();
    GameCompleteScript& game = make("game")->addComponent<GameCompleteScript>();
    TimeerScript& timer = make("timer")->addComponent<TimeerScript>();

    explicit FuelGauge() {
        // The panel's closing state lasts 0.8 s: the countdown restarts that long after a refill.
        const engine::FieldInfo* states = panelAnimator.type().findField("states");
        // EXPECT_TRUE rather than ASSERT_TRUE, because googletest's fatal assertions cannot be
        // used in a constructor.
        EXPECT_TRUE(
            states->set(panelAnimator, engine::Value(engine::Value::List{std::string("closing 0.8")})));
        game.LevelFailDialog = makeInactive("faildialog");
        timer.gamecond = &game;
        // Minutes per level, the first entry for level 1: 5.0 gives 5 * 60 = 300 units, 0.1 gives
        // 6.
        timer.levelsMin = {5.0f, 0.1f};
        timer.timebar = &bar;
        timer.percentgText = &percent;
        timer.seconds = &secondsText;
        timer.levelFailReasonText = &reason;
        timer.FuelShortDialoge = makeInactive("fueldialog");
        LevelManager::LevelNumber = 1;
        engine.runFrames(1);
    }

    /// The player picks a control scheme: the clock may run and starts.
    void chooseControls() {
        Constants::starttime = true;
        timer.settime();
    }
    /// Steps frames until `done` holds (at most `limitSeconds` of real time).
    bool runUntil(const std::function<bool()>& done, float limitSeconds = 400.0f) {
        // The limit becomes a number of frames, so the loop ends even when a zero time scale stops
        // the countdown. The default covers the 253 seconds from 300 down to 47.
        const int frames = static_cast<int>(limitSeconds / engine::Time::kFixedDeltaTime);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            engine.runFrames(1);
        }
        return done();
    }
};

TEST_F(FuelGauge, OfferAtFifteenPercentWithAVideo) {
    services.rewardedReady = true;
    chooseControls();
    EXPECT_EQ(bar.maxValue(), 300.0f);
    ASSERT_TRUE(runUntil([] { return engine::Time::timeScale() == 0.0f; }));
    // The percentage is cut, not rounded: 48 of 300 is 16, while 47 of 300 is 15.67 and shows as
    // 15, so 47 is the first unit that brings the offer.
    EXPECT_EQ(timer.sec, 47.0f);
    EXPECT_EQ(percent.text(), "15%");
    EXPECT_EQ(secondsText.text(), "47");
    EXPECT_TRUE(timer.fuelOnceDone);
    EXPECT_TRUE(timer.FuelShortDialoge->activeSelf());
    EXPECT_EQ(percent.color(), (engine::Color{1, 0, 0, 1}));
    EXPECT_FALSE(timer.counting());
    EXPECT_EQ(timer.runningSequenceCount(), 0);
}

TEST_F(FuelGauge, AVideoThatArrivesDuringTheFifteenPercentTicksStillBringsTheOffer) {
    chooseControls();
    // The units 47, 46 and 45 all read 15%, so a video that becomes ready at 46 is still noticed
    // on the tick to 45.
    ASSERT_TRUE(runUntil([&] { return timer.sec == 46.0f; }));
    EXPECT_EQ(percent.text(), "15%");
    EXPECT_FALSE(timer.FuelShortDialoge->activeSelf());
    services.rewardedReady = true;
    ASSERT_TRUE(runUntil([] { return engine::Time::timeScale() == 0.0f; }, 3.0f));
    EXPECT_EQ(timer.sec, 45.0f);
}

TEST_F(FuelGauge, WithoutAVideoTheGaugeRunsDryAndTheLevelFails) {
    LevelManager::LevelNumber = 2;  // 0.1 minutes: 6 units
    chooseControls();
    ASSERT_TRUE(runUntil([&] { return game.done; }, 10.0f));
    EXPECT_EQ(timer.sec, 0.0f);
    EXPECT_EQ(reason.text(), "You are out of fuel!");
    EXPECT_TRUE(game.LevelFailDialog->activeSelf());
    EXPECT_FALSE(timer.fuelOnceDone);
}

TEST_F(FuelGauge, AtMostOneCountdownRuns) {
    chooseControls();
    timer.StartTimeAgain();
    timer.StartTimeAgain();
    timer.settime();
    // Five whole ticks, with half a second to spare before the sixth. Countdowns stacked by the
    // repeated calls would have taken more than 5 units.
    engine.runSeconds(5.5f);
    EXPECT_EQ(timer.sec, 295.0f);
    EXPECT_EQ(bar.value(), 295.0f);
}

TEST_F(FuelGauge, NoCountingBeforeTheControlsOrAfterTheWin) {
    timer.settime();
    engine.runSeconds(3.5f);
    EXPECT_EQ(timer.sec, 300.0f);

    Constants::starttime = true;
    // No second settime() is needed: the sequence it started earlier is still alive and sees the
    // flag. Its ticks fall on whole seconds, so between 3.5 and 5.5 there are two, at 4 and 5.
    engine.runSeconds(2.0f);
    EXPECT_EQ(timer.sec, 298.0f);
    Constants::LevelOver = true;
    engine.runSeconds(4.0f);
    EXPECT_EQ(timer.sec, 298.0f);
    EXPECT_EQ(secondsText.text(), "298");
    // counting() tells that the sequence is alive, not that units are falling.
    EXPECT_TRUE(timer.counting());
}

TEST_F(FuelGauge, RefillAddsOneUnitAFrameThenReleasesTheBusAndCountsAgain) {
    GameObject* buses = make("buses");
    GameObject* bus = make("bus", buses);
    auto& body = bus->addComponent<engine::Rigidbody>();
    auto& vehicles = buses->addComponent<VehicleManager>();
    engine.runFrames(1);
    vehicles.StopVehicle(true);
    ASSERT_TRUE(body.isKinematic());

    chooseControls();
    engine.runSeconds(10.5f);
    ASSERT_EQ(bar.value(), 290.0f);
    timer.ResetTime();
    // The count is full at once while the bar still has to climb from 290, so the two differ
    // during a refill.
    EXPECT_EQ(timer.sec, 300.0f);
    EXPECT_EQ(percent.color(), (engine::Color{0, 1, 0, 1}));
    EXPECT_FALSE(timer.counting());
    engine.runFrames(1);
    EXPECT_EQ(bar.value(), 291.0f);
    // 291 of 300 is 97 percent. The refill writes a space before the sign, the countdown does not.
    EXPECT_EQ(percent.text(), "97 %");
    engine.runFrames(9);
    EXPECT_EQ(bar.value(), 300.0f);
    EXPECT_TRUE(body.isKinematic());
    engine.runSeconds(0.7f);
    EXPECT_TRUE(body.isKinematic());  // the panel is still closing
    // Together 0.85 s, just past the 0.8 s of closing.
    engine.runSeconds(0.15f);
    EXPECT_FALSE(body.isKinematic());
    EXPECT_TRUE(timer.counting());
    engine.runSeconds(2.5f);
    EXPECT_EQ(timer.sec, 298.0f);
}

TEST_F(FuelGauge, FreeRideHoldsTwentyNineMinutesBeforeAndAfterARefill) {
    ModeSelection::FreeMoode = true;
    chooseControls();
    EXPECT_EQ(bar.maxValue(), 1740.0f);
    EXPECT_EQ(timer.sec, 1740.0f);
    engine.runSeconds(3.5f);
    timer.ResetTime();
    EXPECT_EQ(timer.min, 29.0f);
    EXPECT_EQ(timer.sec, 1740.0f);
}

TEST_F(FuelGauge, RefillOfAFullGaugeGoesStraightToTheRestartWhichWaitsOutAPause) {
    chooseControls();
    timer.ResetTime();
    engine.runFrames(2);
    EXPECT_EQ(bar.value(), 300.0f);
    EXPECT_TRUE(timer.isInvoking("StartFuelAgain"));
    engine::Time::setTimeScale(0.0f);
    engine.runSeconds(2.0f);
    EXPECT_FALSE(timer.counting());
    engine::Time::setTimeScale(1.0f);
    // The two paused seconds used up none of the 0.8 s wait, so it still has to pass in full here.
    engine.runSeconds(0.85f);
    EXPECT_TRUE(timer.counting());
}

TEST_F(FuelGauge, PauseFreezesTheCountdown) {
    chooseControls();
    engine::Time::setTimeScale(0.0f);
    engine.runSeconds(5.0f);
    EXPECT_EQ(timer.sec, 300.0f);
}

}  // namespace
