/*
 * Boots the start-up scene headless against locally installed advert and analytics services and
 * steps it through simulated seconds, checking the hand-over to the next scene, the progress shown
 * meanwhile, and a rewarded video's payout. The fixture gives every test its own engine and data
 * folder. The service install, the log capture and the forced network state outlive the engine, so
 * they are undone explicitly after it. The playing tests load scene 0 themselves and then advance
 * time, so their expectations are tied to moments counted from that load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene_io/SceneLoader.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/LocalAdNetwork.h"
#include "engine/sdk/LocalAnalytics.h"
#include "engine/sdk/LocalServices.h"
#include "engine/sdk/Reachability.h"
#include "engine/setup/ContentCheck.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/services/AdsManager.h"
#include "game/services/FireBaseManager.h"

namespace {

class StartupScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setStdout(false);
        engine::Log::beginCapture();
        // Forced before the services are installed, so that no test depends on the connection of
        // the machine it runs on.
        engine::sdk::Reachability::force(engine::sdk::NetworkReachability::ReachableViaLocalAreaNetwork);
        contentDir = engine::SceneLoader::defaultContentDir();
        eng = std::make_unique<engine::Engine>();
        eng->addSubsystem(std::make_unique<engine::ui::UiSystem>());
        services = engine::sdk::LocalServices::install(*eng, contentDir, dataDir, /*headless=*/true);
        network = services.ads;
        ASSERT_TRUE(engine::SceneLoader::install(*eng, contentDir));
    }
    void TearDown() override {
        // The engine goes first because the services were installed into it. The folder is removed
        // only after they are uninstalled, and with an error code, so a failed removal does not
        // throw out of the tear-down.
        eng.reset();
        services = {};
        engine::sdk::LocalServices::uninstall();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
        engine::sdk::Reachability::setProvider(nullptr);
        engine::Log::endCapture();
    }
    std::string contentDir;
    // The random suffix keeps test processes running at the same time out of each other's data.
    std::filesystem::path dataDir = std::filesystem::temp_directory_path() /
                                    ("citybus-startup-" + std::to_string(std::random_device{}()));
    engine::sdk::LocalServices services;
    std::shared_ptr<engine::sdk::LocalAdNetwork> network;
    std::unique_ptr<engine::Engine> eng;
};

TEST_F(StartupScene, ServiceContentIsClean) {
    // The check covers the whole content folder; only faults that mention one of these three names
    // fail this test.
    for (const std::string& fault : engine::ContentCheck::run(contentDir))
        if (fault.find("Adsmanager") != std::string::npos ||
            fault.find("InAppReviewManager") != std::string::npos ||
            fault.find("Startup") != std::string::npos)
            ADD_FAILURE() << fault;
}

TEST_F(StartupScene, HeadlessRunReachesTheMainMenuAfterTheHandOverDelayWithAdvertsLoaded) {
    ASSERT_TRUE(eng->loadSceneNow(0));
    // 13.9 s is just short of the 14 s wait, and 0.2 s more makes 14.1 s, so the two index checks
    // pin the hand-over to that gap.
    eng->runSeconds(13.9f);
    EXPECT_EQ(eng->currentSceneIndex(), 0);
    EXPECT_TRUE(network->isInitialized()) << "the shipped key is the one the network accepts";
    eng->runSeconds(0.2f);
    EXPECT_EQ(eng->currentSceneIndex(), 1);
    ASSERT_NE(FireBaseManager::instance, nullptr) << "the analytics front came along";
    // Waiting here keeps the next expectation from depending on how quickly the check finishes.
    services.analytics->waitForCheck();
    EXPECT_TRUE(FireBaseManager::instance->firebaseInitialized());
    FireBaseManager::instance->AnalyticsLevelStart(1);
    // Only the first line is read, so level_start must also be the first event in the file.
    std::ifstream events(services.analytics->file());
    std::string line;
    ASSERT_TRUE(std::getline(events, line));
    EXPECT_NE(line.find("\"name\":\"level_start\""), std::string::npos) << line;

    AdsManager* ads = AdsManager::instance();
    ASSERT_NE(ads, nullptr);
    ads->ShowBanner();
    eng->runSeconds(2.0f);
    const engine::sdk::AdScreen screen = network->screen();
    ASSERT_EQ(screen.banners.size(), 1u) << "the menu's banner is on screen";
    EXPECT_EQ(screen.banners[0].position, engine::sdk::AdViewPosition::BottomCenter);
    EXPECT_TRUE(ads->bannerBack->activeInHierarchy());
}

// The start-up scene waits 14 s for its hand-over: the player sees a bar fill and a number
// count up to it, not a still "Loading...".
TEST_F(StartupScene, SplashShowsHowFarTheHandOverHasCome) {
    ASSERT_TRUE(eng->loadSceneNow(0));
    eng->runFrames(1);
    engine::GameObject* bar = engine::GameObject::find("StartupCanvas/BarBack/Bar");
    engine::GameObject* text = engine::GameObject::find("StartupCanvas/Loading");
    ASSERT_TRUE(bar && text);
    auto fill = [&] { return bar->getComponent<engine::ui::Image>()->fillAmount(); };
    auto label = [&] { return text->getComponent<engine::ui::Text>()->text(); };
    EXPECT_LT(fill(), 0.01f);
    EXPECT_EQ(label(), "Loading... 0%");
    // 7 of 14 s is one half; the tolerance of 0.01 amounts to 0.14 s of the wait.
    eng->runSeconds(7.0f);
    EXPECT_NEAR(fill(), 0.5f, 0.01f);
    EXPECT_EQ(label(), "Loading... 50%");
    // 13.9 / 14 is about 0.993, above the 0.99 asked for. Stopping short of the hand-over also
    // keeps `bar` and `text` pointing at objects of a scene that is still loaded.
    eng->runSeconds(6.9f);
    EXPECT_GT(fill(), 0.99f);
    EXPECT_EQ(eng->currentSceneIndex(), 0);
}

TEST_F(StartupScene, RewardedVideoWatchedToTheEndPaysWhoeverAsked) {
    ASSERT_TRUE(eng->loadSceneNow(0));
    eng->runSeconds(14.1f);
    AdsManager* ads = AdsManager::instance();
    // Steps a second at a time, for at most 60 s, and not at all if a video is ready already.
    for (int tries = 0; tries < 60 && !ads->CheckRewardedVideoIsAvailable(); ++tries) eng->runSeconds(1.0f);
    ASSERT_TRUE(ads->CheckRewardedVideoIsAvailable());
    std::vector<std::string> paid;
    engine::Connection garage =
        AdsManager::RewardedVideoComplete.connect([&](const std::string& p) { paid.push_back(p); });
    ads->ShowRewardedVideo();
    eng->runSeconds(network->config().rewardedVideoSeconds + 0.5f);
    EXPECT_EQ(paid.size(), 1u) << "the video ran to its end";
    // Counting again after the close catches a second payout made by closing the video.
    eng->runSeconds(2.0f);
    EXPECT_FALSE(network->screen().fullScreen) << "and was closed";
    EXPECT_EQ(paid.size(), 1u);
}

}  // namespace
