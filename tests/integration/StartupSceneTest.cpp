#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene_io/ContentCheck.h"
#include "engine/scene_io/SceneLoader.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/LocalAdNetwork.h"
#include "engine/sdk/Reachability.h"
#include "engine/sdk/SdkPump.h"
#include "game/services/AdsManager.h"
#include "game/services/FireBaseManager.h"

namespace {

class StartupScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setStdout(false);
        engine::Log::beginCapture();
        engine::sdk::Reachability::force(engine::sdk::NetworkReachability::ReachableViaLocalAreaNetwork);
        contentDir = engine::SceneLoader::defaultContentDir();
        network = std::make_shared<engine::sdk::LocalAdNetwork>(
            engine::sdk::AdNetworkConfig::load(contentDir + "/ads.json"));
        network->setAutoClose(0.5f);
        engine::sdk::AdMediation::install(network);
        eng = std::make_unique<engine::Engine>();
        eng->addSubsystem(std::make_unique<engine::sdk::SdkPump>(network, nullptr));
        ASSERT_TRUE(engine::SceneLoader::install(*eng, contentDir));
    }
    void TearDown() override {
        eng.reset();
        engine::sdk::AdMediation::install(nullptr);
        engine::sdk::Reachability::setProvider(nullptr);
        engine::Log::endCapture();
    }
    std::string contentDir;
    std::shared_ptr<engine::sdk::LocalAdNetwork> network;
    std::unique_ptr<engine::Engine> eng;
};

TEST_F(StartupScene, ServiceContentIsClean) {
    for (const std::string& fault : engine::ContentCheck::run(contentDir))
        if (fault.find("Adsmanager") != std::string::npos || fault.find("InAppReviewManager") != std::string::npos ||
            fault.find("Startup") != std::string::npos)
            ADD_FAILURE() << fault;
}

TEST_F(StartupScene, HeadlessRunReachesTheMainMenuAfterTheHandOverDelayWithAdvertsLoaded) {
    ASSERT_TRUE(eng->loadSceneNow(0));
    eng->runSeconds(13.9f);
    EXPECT_EQ(eng->currentSceneIndex(), 0);
    EXPECT_TRUE(network->isInitialized()) << "the shipped key is the one the network accepts";
    eng->runSeconds(0.2f);
    EXPECT_EQ(eng->currentSceneIndex(), 1);
    EXPECT_NE(FireBaseManager::instance, nullptr) << "the analytics front came along";

    AdsManager* ads = AdsManager::instance();
    ASSERT_NE(ads, nullptr);
    ads->ShowBanner();
    eng->runSeconds(2.0f);
    const engine::sdk::AdScreen screen = network->screen();
    ASSERT_EQ(screen.banners.size(), 1u) << "the menu's banner is on screen";
    EXPECT_EQ(screen.banners[0].position, engine::sdk::AdViewPosition::BottomCenter);
    EXPECT_TRUE(ads->bannerBack->activeInHierarchy());
}

}  // namespace
