/*
 * Gives each game test a clean start: a new engine, preferences in memory, a fixed random seed and
 * the static level state set back to its launch values. Requests that the level makes to its
 * services end up as text in RecordingServices, where tests compare or count them. The constructor
 * installs that recorder and the destructor removes it before the members are destroyed.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "game/menus/Constants.h"
#include "game/menus/ModeSelection.h"
#include "game/mission/BusWorking.h"
#include "game/mission/LevelManager.h"
#include "game/mission/LevelServices.h"
#include "game/mission/VehicleManager.h"
#include "game/mission/checkparking.h"

namespace gametest {

/// Records the level's requests to the ads, analytics and review fronts.
class RecordingServices final : public LevelServices {
public:
    void ShowInterstitial() override { calls.push_back("ShowInterstitial"); }
    void Show_mRecBanner() override { calls.push_back("Show_mRecBanner"); }
    void Hide_mRecBanner() override { calls.push_back("Hide_mRecBanner"); }
    void ShowRewardedVideo() override { calls.push_back("ShowRewardedVideo"); }
    std::string rateUsLink() override { return "https://store.example/citybus"; }
    // Answers from the flag a test sets and is not itself recorded, so asking for availability
    // never shows up in the calls.
    bool CheckRewardedVideoIsAvailable() override { return rewardedReady; }
    // The level becomes part of the text, as in "LevelStart 3".
    void AnalyticsLevelStart(int level) override { calls.push_back("LevelStart " + std::to_string(level)); }
    void AnalyticsLevelComplete(int level) override {
        calls.push_back("LevelComplete " + std::to_string(level));
    }
    void InAppReview() override { calls.push_back("InAppReview"); }

    [[nodiscard]] int count(const std::string& call) const {
        int n = 0;
        // Compares whole strings: counting "LevelStart" does not find "LevelStart 3".
        for (const auto& c : calls) n += c == call ? 1 : 0;
        return n;
    }

    std::vector<std::string> calls;
    bool rewardedReady = false;
};

/// A fresh engine, an empty in-memory store, the class-wide level state as at launch, recorded
/// service requests and a captured log.
struct GameFixture : ::testing::Test {
    GameFixture() {
        engine::Prefs::openInMemory();
        engine::Log::setStdout(false);
        engine::Log::beginCapture();
        // A fixed seed makes random choices repeat from run to run.
        engine::Random::seed(7);
        // These values are static and outlive a test, so whatever the previous one left would leak
        // into this one. A new static used by the level needs its reset here as well.
        Constants::LevelOver = Constants::starttime = false;
        ModeSelection::FreeMoode = false;
        LevelManager::LevelNumber = 0;
        LevelManager::TotalsParking = 0;
        LevelManager::passenger = 0;
        // Otherwise this could still point to an object of the previous test's engine.
        LevelManager::lastparking = nullptr;
        VehicleManager::vNo = 0;
        BusWorking::passengerSittingCount = 0;
        checkparking::passengerloadcount = 0;
        LevelServices::install(&services);
    }
    ~GameFixture() override {
        // Runs before the members are destroyed, so the installed pointer is cleared while the
        // recorder it refers to still exists.
        LevelServices::install(nullptr);
        engine::Log::endCapture();
        engine::Time::setTimeScale(1.0f);
    }

    static engine::GameObject* make(const std::string& name, engine::GameObject* parent = nullptr) {
        return engine::GameObject::create(name, parent);
    }
    static engine::GameObject* makeInactive(const std::string& name, engine::GameObject* parent = nullptr) {
        engine::GameObject* o = engine::GameObject::create(name, parent);
        o->setActive(false);
        return o;
    }

    RecordingServices services;
    // Declared after the recorder, so it is destroyed first. It is also already constructed when
    // the constructor's body opens the preferences and resets the state.
    engine::Engine engine;
};

}  // namespace gametest
