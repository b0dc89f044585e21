/*
 * Ends a level and applies the result. LevelComplete saves the reward and career progress before
 * showing its dialog, while LevelFail and TimeUp share fail(), which leaves cash and progress
 * alone. Both routes test and set done, so the first ending shuts out later ones, then raise
 * levelEnded, pause the sounds, stop game time and show the ads.
 */
#include "game/mission/GameCompleteScript.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/menus/Constants.h"
#include "game/menus/SoundManager.h"
#include "game/mission/LevelManager.h"
#include "game/mission/LevelServices.h"
#include "game/mission/characterMovement.h"
#include "game/mission/checkparking.h"
#include "game/saved/PrefKeys.h"

engine::Signal<> GameCompleteScript::levelEnded;

void GameCompleteScript::describe(engine::Fields<GameCompleteScript>& fields) {
    fields.field("LevelCompDialog", &GameCompleteScript::LevelCompDialog)
        .field("LevelFailDialog", &GameCompleteScript::LevelFailDialog)
        .field("done", &GameCompleteScript::done)
        .field("sound", &GameCompleteScript::sound)
        .field("TotalCash", &GameCompleteScript::TotalCash)
        .field("rewardText", &GameCompleteScript::rewardText)
        .field("cashtext", &GameCompleteScript::cashtext)
        .call("LevelComplete", &GameCompleteScript::LevelComplete)
        .call("LevelFail", &GameCompleteScript::LevelFail)
        .call("TimeUp", &GameCompleteScript::TimeUp);
}

void GameCompleteScript::onStart() {
    done = false;
    // Reports the level about to be played; LevelComplete later moves levelno on.
    LevelServices::current().AnalyticsLevelStart(PrefKeys::levelno.get());
    if (!PrefKeys::rateuscounter.exists()) PrefKeys::rateuscounter.set(0);
}

void GameCompleteScript::LevelComplete() {
    if (done) return;
    // Set before anything else, so a levelEnded listener that tries to end the level again returns
    // at once.
    done = true;
    Constants::LevelOver = true;

    // Kept in a local because levelno changes below, while the review and analytics calls still
    // need the level just finished.
    const int n = PrefKeys::levelno.get();
    {
        // The reward, the advance and the next level's unlock are saved together: a kill between
        // them must never leave a completed level's successor locked.
        engine::Prefs::Transaction progress;
        PrefKeys::cash.add(kLevelReward);
        // Finishing the last career level goes back to level 1 and unlocks nothing; finishing
        // level 4 of a longer career sets levelno to 5 and unlocks 5.
        if (n == LevelManager::kCareerLevels) {
            PrefKeys::levelno.set(1);
        } else {
            PrefKeys::levelno.set(n + 1);
            PrefKeys::unlocklevelno(n + 1).set(1);
        }
    }
    // Read after the transaction, so the total already includes the reward.
    if (TotalCash) TotalCash->setText(std::to_string(PrefKeys::cash.get()));
    showReward();
    if (LevelCompDialog) LevelCompDialog->setActive(true);
    levelEnded.raise();

    // Level 3 asks for a review, level 4 doesn't.
    if (n % 2 == 1) LevelServices::current().InAppReview();
    LevelServices::current().AnalyticsLevelComplete(n);

    if (sound) sound->pauseSounds(false);
    engine::Time::setTimeScale(0.0f);
    LevelServices::current().Show_mRecBanner();
    LevelServices::current().ShowInterstitial();
}

// Fares of 500 give "Reward: 11500", then "stop 11000 + roadside fares 500", then the caption;
// without fares the second line says so instead.
std::string GameCompleteScript::rewardLine(int fares) {
    std::string line =
        "Reward: " + std::to_string(kLevelReward + fares) + "\nstop " + std::to_string(kLevelReward);
    line += fares > 0 ? " + roadside fares " + std::to_string(fares) : std::string(" (no roadside fares)");
    return line + "\nTotal cash";
}

// Fares are worked out here for display only, as the passenger count times the fare; adding them
// to cash again would pay them twice.
void GameCompleteScript::showReward() {
    // The roadside passengers of this level were paid as they reached the bus; the stop's
    // reward has just been added.
    const int fares = checkparking::passengerloadcount * characterMovement::kFare;
    if (rewardText) {
        // The same lines as rewardLine(), as a pattern the string tables translate.
        if (fares > 0)
            rewardText->setFormatted(
                "Reward: {0}\nstop {1} + roadside fares {2}\nTotal cash",
                {std::to_string(kLevelReward + fares), std::to_string(kLevelReward), std::to_string(fares)});
        else
            rewardText->setFormatted("Reward: {0}\nstop {1} (no roadside fares)\nTotal cash",
                                     {std::to_string(kLevelReward), std::to_string(kLevelReward)});
    }
    if (cashtext) cashtext->setText(std::to_string(PrefKeys::cash.get()));
}

// The dialog opens before levelEnded is raised, so listeners close their own panels with it
// already up. The text passed in goes to the log only; the player's reason line is set by the
// caller.
void GameCompleteScript::fail(const char* line) {
    if (done) return;
    engine::log(line);
    if (LevelFailDialog) LevelFailDialog->setActive(true);
    engine::Time::setTimeScale(0.0f);
    done = true;
    levelEnded.raise();
    if (sound) sound->pauseSounds(false);
    LevelServices::current().Show_mRecBanner();
    LevelServices::current().ShowInterstitial();
}

void GameCompleteScript::LevelFail() { fail("level Fail"); }

void GameCompleteScript::TimeUp() { fail("Time up"); }
