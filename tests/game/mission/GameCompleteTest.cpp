/*
 * Takes a GameCompleteScript through its endings and checks the stored progress, the dialogs, the
 * texts and the service calls that follow. The Ending fixture makes the shared cash text and a
 * first script. A test then stores level and cash through start(), whose single frame runs the
 * script's start step, and calls LevelComplete, LevelFail or TimeUp directly. Results also sit
 * outside the script, in Prefs, the services call log, Constants::LevelOver and the time scale. An
 * ending leaves the time scale at 0, so the tests that loop over endings set it back to 1 before
 * the next round.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/mission/GameCompleteScript.h"
#include "game/mission/checkparking.h"
#include "tests/game/support/GameFixture.h"
#include "tests/game/support/SceneSounds.h"

using engine::GameObject;
using engine::Prefs;

namespace {

struct Ending : gametest::GameFixture {
    // Has to stay declared above game: members are initialised in declaration order, and fresh(),
    // which initialises game, takes the address of this text.
    engine::ui::Text& totalCash = make("totalcash")->addComponent<engine::ui::Text>();
    GameCompleteScript& game = fresh();

    // Each call adds another script with its own pair of inactive dialogs, while the total cash
    // text is shared. A later script therefore writes to the same text as the fixture's own.
    GameCompleteScript& fresh() {
        auto& g = make("game")->addComponent<GameCompleteScript>();
        g.LevelCompDialog = makeInactive("complete");
        g.LevelFailDialog = makeInactive("fail");
        g.TotalCash = &totalCash;
        return g;
    }
    // The values are stored before the frame runs, because a newly made script does its start step
    // in that frame and reports the level it finds.
    void start(int levelno, int cash = 500) {
        Prefs::setInt("levelno", levelno);
        Prefs::setInt("cash", cash);
        engine.runFrames(1);
    }
};

// One row of the completion table: the level played and what has to be stored and requested after
// it.
struct Progress {
    int level;
    int nextLevelno;
    const char* unlockKey;  // null: no unlock key written
    bool review;
};

TEST_F(Ending, CompletingALevelPaysAdvancesAndAsksForReviewOnOddLevels) {
    const Progress cases[] = {
        {4, 5, "unlocklevelno5", false},
        {9, 10, "unlocklevelno10", true},
        {10, 1, nullptr, false},
    };
    // Left to start inside the loop, it would share the first round's frame with the fresh script,
    // and "LevelStart 4" could be counted twice.
    engine.runFrames(1);  // the fixture's own controller starts out of the way
    for (const Progress& c : cases) {
        SCOPED_TRACE(c.level);
        // A new store for each round, so that an unlock key written for one level cannot be found
        // in the next.
        Prefs::openInMemory();
        services.calls.clear();
        GameCompleteScript& level = fresh();
        start(c.level);
        EXPECT_EQ(services.count("LevelStart " + std::to_string(c.level)), 1);

        level.LevelComplete();
        // start() stored 500 and the completion pays 11000, so 500 + 11000 = 11500.
        EXPECT_EQ(Prefs::getInt("cash"), 11500);
        EXPECT_EQ(totalCash.text(), "11500");
        EXPECT_EQ(Prefs::getInt("levelno"), c.nextLevelno);
        // Level 10 is the last: levelno goes back to 1, and neither the number after 10 nor the
        // wrapped 1 may get an unlock key.
        if (c.unlockKey)
            EXPECT_EQ(Prefs::getInt(c.unlockKey), 1);
        else
            EXPECT_FALSE(Prefs::hasKey("unlocklevelno11") || Prefs::hasKey("unlocklevelno1"));
        EXPECT_EQ(services.count("InAppReview"), c.review ? 1 : 0);
        EXPECT_EQ(services.count("LevelComplete " + std::to_string(c.level)), 1);
        EXPECT_TRUE(level.LevelCompDialog->activeSelf());
        EXPECT_TRUE(Constants::LevelOver);
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        // Stops the test here when calls are too few, since size() - 2 is unsigned and would wrap
        // to a huge index.
        ASSERT_GE(services.calls.size(), 2u);
        EXPECT_EQ(services.calls[services.calls.size() - 2], "Show_mRecBanner");
        EXPECT_EQ(services.calls.back(), "ShowInterstitial");
        engine::Time::setTimeScale(1.0f);
    }
}

// The complete dialog names what the level paid and where it came from, and the HUD's cash
// line shows the same total as the dialog.
TEST_F(Ending, TheCompleteDialogShowsTheRewardItsSourcesAndTheTotalTheHudAgreesWith) {
    auto& line = make("line")->addComponent<engine::ui::Text>();
    auto& hudCash = make("hudcash")->addComponent<engine::ui::Text>();
    game.rewardText = &line;
    game.cashtext = &hudCash;
    start(2, 2500);                        // 500 before the level, 2000 from its two roadside fares
    // The count only explains the reward and pays nothing more. The dialog shows 11000 + 2 x 1000
    // = 13000, but the 2000 is already in the stored 2500, so the total is 2500 + 11000 = 13500.
    checkparking::passengerloadcount = 2;  // as the two passengers raised it
    game.LevelComplete();
    EXPECT_EQ(line.text(), "Reward: 13000\nstop 11000 + roadside fares 2000\nTotal cash");
    EXPECT_EQ(totalCash.text(), "13500");
    EXPECT_EQ(hudCash.text(), "13500");

    EXPECT_EQ(GameCompleteScript::rewardLine(0), "Reward: 11000\nstop 11000 (no roadside fares)\nTotal cash");
}

// Cash near the 32-bit top used to wrap to a large negative amount on the next reward.
TEST_F(Ending, TheRewardStopsAtTheTopOfTheCashRange) {
    // Only 5000 below the top, so a reward of 11000 would pass it by 6000; the sum is held at
    // 2147483647.
    start(3, 2147483647 - 5000);
    game.LevelComplete();
    EXPECT_EQ(Prefs::getInt("cash"), 2147483647);
    EXPECT_EQ(totalCash.text(), "2147483647");
    EXPECT_EQ(Prefs::getInt("levelno"), 4) << "the rest of the completion is kept";
}

TEST_F(Ending, OnlyTheFirstEndingCounts) {
    start(3);
    // The fail comes first and takes the ending; the completion and the time-up after it must add
    // no cash, level, log line or second interstitial.
    game.LevelFail();
    EXPECT_TRUE(engine::Log::hasLine("level Fail"));
    game.LevelComplete();
    game.TimeUp();
    EXPECT_TRUE(game.LevelFailDialog->activeSelf());
    EXPECT_FALSE(game.LevelCompDialog->activeSelf());
    EXPECT_EQ(Prefs::getInt("cash"), 500);
    EXPECT_EQ(Prefs::getInt("levelno"), 3);
    EXPECT_FALSE(engine::Log::hasLine("Time up"));
    EXPECT_EQ(services.count("ShowInterstitial"), 1);
}

TEST_F(Ending, AFailAfterACompletionShowsNoFailDialog) {
    start(2);
    game.LevelComplete();
    game.LevelFail();
    EXPECT_FALSE(game.LevelFailDialog->activeSelf());
    EXPECT_EQ(Prefs::getInt("cash"), 11500);
    EXPECT_EQ(Prefs::getInt("levelno"), 3);
    EXPECT_FALSE(engine::Log::hasLine("level Fail"));
}

TEST_F(Ending, EveryEndingSilencesTheRadioAndTheEffects) {
    struct Case {
        const char* ending;
        void (GameCompleteScript::*call)();
    };
    const Case cases[] = {{"complete", &GameCompleteScript::LevelComplete},
                          {"fail", &GameCompleteScript::LevelFail},
                          {"time up", &GameCompleteScript::TimeUp}};
    gametest::SceneSounds sounds(engine);
    engine.runFrames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ending);
        // The ending of the previous round silenced both sources, so they are switched on again
        // before each one.
        sounds.music.setEnabled(true);
        sounds.effects.setEnabled(true);
        GameCompleteScript& level = fresh();
        level.sound = &sounds.manager;
        start(3);
        sounds.manager.RadioSounds();
        sounds.manager.HornSound();
        // Both must be heard first, or the silence checked below would prove nothing about the
        // ending.
        ASSERT_TRUE(sounds.music.isPlaying());
        ASSERT_TRUE(sounds.effects.isPlaying());

        (level.*c.call)();
        EXPECT_FALSE(sounds.music.anyPlaying());
        EXPECT_FALSE(sounds.effects.anyPlaying());
        // It stays silent behind the dialog: the radio and the horn play nothing now.
        sounds.manager.RadioSounds();
        sounds.manager.HornSound();
        engine.runSeconds(0.5f);
        EXPECT_FALSE(sounds.music.anyPlaying());
        EXPECT_FALSE(sounds.effects.anyPlaying());
        engine::Time::setTimeScale(1.0f);
    }
}

TEST_F(Ending, TimeUpFailsWithItsOwnLine) {
    start(1);
    game.TimeUp();
    EXPECT_TRUE(engine::Log::hasLine("Time up"));
    EXPECT_TRUE(game.LevelFailDialog->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST_F(Ending, StartCreatesTheRateUsCounterOnlyWhenMissing) {
    start(1);
    EXPECT_TRUE(Prefs::hasKey("rateuscounter"));
    EXPECT_EQ(Prefs::getInt("rateuscounter"), 0);

    // 6 differs from the 0 that a missing key gets, so a second script that wrote the counter
    // again would show.
    Prefs::setInt("rateuscounter", 6);
    auto& second = make("game2")->addComponent<GameCompleteScript>();
    engine.runFrames(1);
    EXPECT_FALSE(second.done);
    EXPECT_EQ(Prefs::getInt("rateuscounter"), 6);
}

}  // namespace
