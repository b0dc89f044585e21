/*
 * Builds the ads manager with its dialog, splash and backgrounds in code and runs it in an engine
 * whose ad network, reachability and wall clock are under the test's control. A test passes a
 * ManagerSetup to startScene0, which loads scene 0 through StartupScenes; that calls
 * buildManagerObject and then runs one frame. The fixture must install its substitutes in SetUp
 * before the scene is loaded, and TearDown destroys the engine before it takes them away.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/Reachability.h"
#include "engine/sdk/ScriptedAdMediation.h"
#include "engine/sdk/WallClock.h"
#include "engine/sdk/WebLinks.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/AdsManager.h"
#include "game/services/ApplovinCustomEvents.h"
#include "game/services/ServiceUi.h"

namespace services_test {

/// How the start-up scene's manager is set up.
struct ManagerSetup {
    // The switches and lists here are copied unchanged onto the manager's fields of the same or a
    // similar name by buildManagerObject.
    bool checkInternetConnection = false;
    bool debugLogEnable = true;
    bool isShowLoadingAdSplash = true;
    bool isShowBanner_mRec_BG = true;
    bool ForceUseGDPRDialoge = false;
    bool isTestingAds = false;
    std::vector<std::string> bannerIds{"banner-0"};
    std::vector<std::string> bannerPositions{"BottomCenter"};
    std::vector<std::string> interstitialIds{"inter-0"};
    bool withEvents = true;  // ApplovinCustomEvents on the same object
};

/// The manager's persistent object: the dialog with its indicator, the splash, the two
/// backgrounds, the manager and (optionally) the advert event handler.
inline engine::GameObject* buildManagerObject(const ManagerSetup& s) {
    // Stays alive until the function returns, so the whole tree and all the manager's fields are
    // set up within one batch.
    engine::World::Batch batch;
    using engine::GameObject;
    GameObject* root = GameObject::create("Adsmanager");
    GameObject* dialog = GameObject::create("NoInternetDialog", root);
    GameObject* indicator = GameObject::create("Indicator", dialog);
    // The indicator is built in its "not connected" look: the plate colour, the mark and the label
    // below agree with each other.
    indicator->addComponent<engine::ui::Image>().setColor(AdsManager::kNotConnectedPlate);
    GameObject::create("NotConnectedMark", indicator);
    auto& label = GameObject::create("Label", indicator)->addComponent<engine::ui::Text>();
    label.setText("NOT CONNECTED!");
    label.setColor(AdsManager::kNotConnectedText);
    // The dialog, the splash and both backgrounds start inactive, so a test that finds one active
    // knows it was switched on afterwards.
    dialog->setActive(false);
    GameObject* splash = GameObject::create("LoadingAdSplash", root);
    splash->setActive(false);
    GameObject* bannerBack = GameObject::create("BannerBack", root);
    bannerBack->addComponent<engine::ui::RectTransform>();
    bannerBack->addComponent<engine::ui::Image>();
    bannerBack->setActive(false);
    GameObject* mRecBack = GameObject::create("MRecBack", root);
    mRecBack->addComponent<engine::ui::RectTransform>();
    mRecBack->addComponent<engine::ui::Image>();
    mRecBack->setActive(false);

    // Added after the child objects, because its fields point straight at them.
    auto& ads = root->addComponent<AdsManager>();
    ads.checkInternetConnection = s.checkInternetConnection;
    ads.debugLogEnable = s.debugLogEnable;
    ads.isShowLoadingAdSplash = s.isShowLoadingAdSplash;
    ads.isShowBanner_mRec_BG = s.isShowBanner_mRec_BG;
    ads.ForceUseGDPRDialoge = s.ForceUseGDPRDialoge;
    ads.isTestingAds = s.isTestingAds;
    ads.internetStatusDialoge = dialog;
    ads.LoadingAd_Splash = splash;
    ads.bannerBack = bannerBack;
    ads.mRecBack = mRecBack;
    ads.applovin_SDK_key = "test-key";
    ads.applovin_AppopenAd_Id = "appopen-0";
    ads.applovin_Banner_Id = s.bannerIds;
    ads.applovin_BannerPosition = s.bannerPositions;
    ads.applovin_mRecBanner_Id = "mrec-0";
    ads.applovin_Interstitial_Id = s.interstitialIds;
    ads.applovin_RewardedVideo_Id = "rewarded-0";
    // Has to sit on the manager's own object, since the fixture's events() looks for it there.
    if (s.withEvents) root->addComponent<ApplovinCustomEvents>();
    return root;
}

/// Scene 0 holds the manager; scene 1 stands for the main menu, scene 2 for any later screen.
class StartupScenes final : public engine::SceneSource {
public:
    // Keeps its own copy of the setup, as the scene is built later, when the caller's value may be
    // gone.
    explicit StartupScenes(ManagerSetup s) : setup_(std::move(s)) {}
    int sceneCount() const override { return 3; }
    std::string sceneName(int i) const override { return "scene" + std::to_string(i); }
    std::function<void()> prepare(int i) override {
        // Nothing is created yet: the objects appear when the returned function runs. It captures
        // this source by pointer, so the source must still exist then.
        return [this, i] {
            if (i == 0)
                buildManagerObject(setup_);
            else
                engine::GameObject::create("screen" + std::to_string(i));
        };
    }

private:
    ManagerSetup setup_;
};

/// An engine with the scripted network installed, the log captured and a manual wall clock.
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setStdout(false);
        engine::Log::beginCapture();
        engine::Input::reset();
        engine::sdk::AdMediation::install(sdk);
        // Tests start out connected over a local network, whatever the state of the machine they
        // run on.
        engine::sdk::Reachability::force(engine::sdk::NetworkReachability::ReachableViaLocalAreaNetwork);
        clock.install();
        // Removes templates left registered by an earlier test; TearDown clears them again for the
        // next one.
        engine::Resources::clearTemplates();
    }
    void TearDown() override {
        // Destroys the scene objects while the ad network, reachability and clock are still in
        // place, which is why the engine is held by a pointer that can be reset early.
        engine_.reset();
        // The time scale is shared by the whole process, so a test that paused the game would
        // otherwise pause the next one.
        engine::Time::setTimeScale(1.0f);
        engine::sdk::AdMediation::install(nullptr);
        engine::sdk::Reachability::setProvider(nullptr);
        engine::sdk::WallClock::set(nullptr);
        engine::Resources::clearTemplates();
        engine::Log::endCapture();
    }

    /// Loads the start-up scene and runs its first frame (the manager's start).
    void startScene0(ManagerSetup s = {}) {
        engine_->setSceneSource(std::make_shared<StartupScenes>(s));
        // A failed load ends this helper before a frame is run.
        ASSERT_TRUE(engine_->loadSceneNow(0));
        engine_->runFrames(1);
    }
    AdsManager& ads() { return *AdsManager::instance(); }
    // Use only after startScene0 with withEvents left on, because the component found is
    // dereferenced without a check.
    ApplovinCustomEvents& events() { return *ads().gameObject().getComponent<ApplovinCustomEvents>(); }
    engine::Engine& eng() { return *engine_; }
    void runSeconds(float s) { engine_->runSeconds(s); }
    static bool logged(const std::string& line) { return engine::Log::hasLine(line); }
    static int loggedCount(const std::string& line) { return engine::Log::countLine(line); }

    // The same object is installed as the network, so tests raise its notifications and read its
    // calls directly.
    std::shared_ptr<engine::sdk::ScriptedAdMediation> sdk =
        std::make_shared<engine::sdk::ScriptedAdMediation>();
    engine::sdk::ManualClock clock;
    std::unique_ptr<engine::Engine> engine_ = std::make_unique<engine::Engine>();
};

}  // namespace services_test
