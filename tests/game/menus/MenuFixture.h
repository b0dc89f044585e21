/*
 * Gives the menu tests a complete engine without real scenes, saved data or adverts. A test enters
 * an empty scene by index, builds its screen with the helpers, steps frames and then asks which
 * scene is in play and how many loads there were. Preferences, log, input, time scale, templates
 * and the advert network are shared by the whole process, so SetUp prepares them and TearDown
 * releases them in a set order.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputFrame.h"
#include "engine/prefs/Prefs.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/ScriptedAdMediation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/AdsManager.h"

namespace menus_test {

/// Six empty scenes standing for the build list: the test builds the screen under test in
/// code after loading its index, and watches which index gets loaded next.
class EmptyScenes final : public engine::SceneSource {
public:
    // Indices 0 to 5. The garage tests load the last one, so the count cannot be lowered without
    // them.
    int sceneCount() const override { return 6; }
    std::string sceneName(int i) const override { return "scene" + std::to_string(i); }
    // The returned function does nothing, which leaves the loaded scene empty for the test to
    // fill.
    std::function<void()> prepare(int) override {
        return [] {};
    }
};

/// An engine on a fresh in-memory save, with the scripted advert network behind the ads
/// manager, the log captured, and the scene of build index `index` in play.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setStdout(false);
        engine::Log::beginCapture();
        engine::Input::reset();
        engine::Prefs::openInMemory();
        engine::sdk::AdMediation::install(sdk);
        // Templates are registered globally, so leftovers are cleared before the ads manager is
        // added.
        engine::Resources::clearTemplates();
        engine::Resources::registerTemplate("Adsmanager", [](engine::GameObject* parent) {
            engine::GameObject* root = engine::GameObject::create("Adsmanager", parent);
            auto& ads = root->addComponent<AdsManager>();
            ads.applovin_RewardedVideo_Id = "rewarded-0";
            ads.applovin_Interstitial_Id = {"inter-0"};
            ads.applovin_mRecBanner_Id = "mrec-0";
            ads.applovin_Banner_Id = {"banner-0"};
            ads.applovin_BannerPosition = {"BottomCenter"};
            return root;
        });
        engine_->addSubsystem(std::make_unique<engine::InputFrame>());
        engine_->setSceneSource(std::make_shared<EmptyScenes>());
    }
    void TearDown() override {
        // The engine goes first, while the preferences, the advert network and the log that its
        // objects may use are still there.
        engine_.reset();
        engine::Time::setTimeScale(1.0f);
        engine::sdk::AdMediation::install(nullptr);
        engine::Resources::clearTemplates();
        engine::Prefs::close();
        engine::Log::endCapture();
    }

    // A failed assertion returns from this helper only; the calling test carries on.
    void enterScene(int index) { ASSERT_TRUE(engine_->loadSceneNow(index)); }
    void frames(int n) { engine_->runFrames(n); }
    [[nodiscard]] int scene() const { return engine_->currentSceneIndex(); }
    [[nodiscard]] int loads() const { return engine_->sceneLoadCount(); }
    // Without a parent the object stands at the top of the scene. The active flag is set after
    // creation, before any component is added by the caller.
    static engine::GameObject* object(const std::string& name, engine::GameObject* parent = nullptr,
                                      bool active = true) {
        engine::GameObject* o = engine::GameObject::create(name, parent);
        o->setActive(active);
        return o;
    }
    /// An empty fill bar.
    static engine::ui::Image* bar(const std::string& name) {
        auto& image = engine::GameObject::create(name)->addComponent<engine::ui::Image>();
        image.setFillAmount(0.0f);
        return &image;
    }
    static engine::ui::Text* text(const std::string& name) {
        return &engine::GameObject::create(name)->addComponent<engine::ui::Text>();
    }

    // Shared with the AdMediation registry, so a test can prepare adverts here and later ask which
    // calls were made.
    std::shared_ptr<engine::sdk::ScriptedAdMediation> sdk =
        std::make_shared<engine::sdk::ScriptedAdMediation>();
    std::unique_ptr<engine::Engine> engine_ = std::make_unique<engine::Engine>();
};

}  // namespace menus_test
