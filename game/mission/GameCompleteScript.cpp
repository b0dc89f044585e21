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
#include "game/saved/PrefKeys.h"

void GameCompleteScript::describe(engine::Fields<GameCompleteScript>& fields) {
    fields.field("LevelCompDialog", &GameCompleteScript::LevelCompDialog)
        .field("LevelFailDialog", &GameCompleteScript::LevelFailDialog)
        .field("done", &GameCompleteScript::done)
        .field("sound", &GameCompleteScript::sound)
        .field("TotalCash", &GameCompleteScript::TotalCash)
        .call("LevelComplete", &GameCompleteScript::LevelComplete)
        .call("LevelFail", &GameCompleteScript::LevelFail)
        .call("TimeUp", &GameCompleteScript::TimeUp);
}

void GameCompleteScript::onStart() {
    done = false;
    LevelServices::current().AnalyticsLevelStart(PrefKeys::levelno.get());
    if (!PrefKeys::rateuscounter.exists()) PrefKeys::rateuscounter.set(0);
}

void GameCompleteScript::LevelComplete() {
    if (done) return;
    done = true;
    Constants::LevelOver = true;

    const int n = PrefKeys::levelno.get();
    {
        // The reward, the advance and the next level's unlock are saved together: a kill between
        // them must never leave a completed level's successor locked.
        engine::Prefs::Transaction progress;
        PrefKeys::cash.add(kLevelReward);
        if (n == LevelManager::kCareerLevels) {
            PrefKeys::levelno.set(1);
        } else {
            PrefKeys::levelno.set(n + 1);
            PrefKeys::unlocklevelno(n + 1).set(1);
        }
    }
    if (TotalCash) TotalCash->setText(std::to_string(PrefKeys::cash.get()));
    if (LevelCompDialog) LevelCompDialog->setActive(true);

    if (n % 2 == 1) LevelServices::current().InAppReview();
    LevelServices::current().AnalyticsLevelComplete(n);

    if (sound) sound->pauseSounds(false);
    engine::Time::setTimeScale(0.0f);
    LevelServices::current().Show_mRecBanner();
    LevelServices::current().ShowInterstitial();
}

void GameCompleteScript::fail(const char* line) {
    if (done) return;
    engine::log(line);
    if (LevelFailDialog) LevelFailDialog->setActive(true);
    engine::Time::setTimeScale(0.0f);
    done = true;
    if (sound) sound->pauseSounds(false);
    LevelServices::current().Show_mRecBanner();
    LevelServices::current().ShowInterstitial();
}

void GameCompleteScript::LevelFail() { fail("level Fail"); }

void GameCompleteScript::TimeUp() { fail("Time up"); }

ENGINE_REGISTER_COMPONENT(GameCompleteScript);
