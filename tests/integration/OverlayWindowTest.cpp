// The shipped menus in a window, played with real SDL mouse and key events: a link pressed in
// a hurry opens one browser, and nothing of the garage can be reached behind its interstitial.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputFrame.h"
#include "engine/platform/Window.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene_io/SceneLoader.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/LocalAdNetwork.h"
#include "engine/sdk/Reachability.h"
#include "engine/sdk/SdkPump.h"
#include "engine/sdk/WebLinks.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/services/AdsManager.h"
#include "tests/support/CareerStart.h"

namespace {

using engine::GameObject;

// An advert network with nothing left to chance: equal minimum and maximum delays make each load
// take 0.2 s after a 0.1 s start, and a fill rate of 1 means a request is always filled.
engine::sdk::AdNetworkConfig fullNetwork() {
    engine::sdk::AdNetworkConfig c;
    c.initDelaySeconds = 0.1f;
    for (engine::sdk::AdFormatConfig* f : {&c.banner, &c.mrec, &c.interstitial, &c.rewarded, &c.appOpen}) {
        f->fillRate = 1.0f;
        f->loadDelayMin = f->loadDelayMax = 0.2f;
    }
    c.appOpen.fillRate = 0.0f;  // the garage's own interstitial is the advert here
    // Longer than the 1.5 s the garage test runs before its presses, so the interstitial cannot
    // yet be closed when they arrive.
    c.interstitialCloseAfterSeconds = 3.0f;
    return c;
}

class OverlayWindow : public ::testing::Test {
protected:
    // Builds a windowed engine without renderer, sound device or browser. The advert network is
    // installed here, before a test loads its first scene, so the scenes start with it in place.
    void SetUp() override {
        test::startCareer(1, 3);
        engine::sdk::Reachability::force(engine::sdk::NetworkReachability::ReachableViaLocalAreaNetwork);
        auto window = engine::Window::create({.hidden = true, .vsync = false});
        // The skip returns from SetUp with ui and overlay still null; googletest then leaves out
        // the test body but still runs TearDown, which touches neither.
        if (!window) GTEST_SKIP() << "no window on this machine (SDL_VIDEODRIVER=offscreen needs Mesa)";
        eng.addSubsystem(std::move(window));
        eng.addSubsystem(std::make_unique<engine::InputFrame>());
        ui = &eng.addSubsystem(std::make_unique<engine::ui::UiSystem>());
        ui->setDrawing(false);  // no renderer: presses and layout are all these tests need
        eng.addSubsystem(std::make_unique<engine::AudioSystem>(engine::AudioSystemDef{.openDevice = false}));
        engine::sdk::AdMediation::install(network);
        eng.addSubsystem(std::make_unique<engine::sdk::SdkPump>(network, nullptr));
        overlay = &engine::sdk::AdOverlay::create(network, nullptr);
        ASSERT_TRUE(engine::SceneLoader::install(eng, engine::SceneLoader::defaultContentDir()));
        // Stands in for the browser: each link that would open is recorded instead. The lambda
        // holds this fixture, so TearDown has to take it out again.
        engine::sdk::WebLinks::setOpener([this](const std::string& url) { opened.push_back(url); });
    }
    // These hooks are set through static calls and would outlive the fixture, leaving the next
    // test with an opener that points at a destroyed object and with this test's network and input
    // state.
    void TearDown() override {
        engine::sdk::WebLinks::setOpener(nullptr);
        engine::sdk::AdMediation::install(nullptr);
        engine::sdk::Reachability::setProvider(nullptr);
        engine::Input::reset();
    }

    // SDL copies the event into its queue and returns 1; 0 means an event filter dropped it. The
    // assertion leaves only this function, so the caller carries on after a failure.
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // A left click at a screen point (origin lower-left), through SDL's window coordinates.
    void click(engine::Vec2 at) {
        // Button down and button up each get a frame of their own, so one click takes two frames
        // and the UI sees the press before the release.
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(at.x);
            // SDL counts y from the top: on a screen 720 high, a point at y = 100 is sent as 620.
            e.button.y = static_cast<int>(engine::Input::screenSize().y - at.y);
            push(e);
            eng.runFrames(1);
        }
    }
    void tapKey(SDL_Keycode sym) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = sym;
            push(e);
            eng.runFrames(1);
        }
    }
    // A missing object fails the test but gives the origin back rather than crashing, so the
    // remaining checks still run.
    static engine::Vec2 centreOf(const std::string& path) {
        GameObject* o = GameObject::find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->getComponent<engine::ui::RectTransform>()->screenCenter() : engine::Vec2{};
    }

    std::shared_ptr<engine::sdk::LocalAdNetwork> network =
        std::make_shared<engine::sdk::LocalAdNetwork>(fullNetwork());
    // Declared after the network, so it is destroyed before it; ui and overlay are plain pointers
    // to objects they do not own.
    engine::Engine eng;
    engine::ui::UiSystem* ui = nullptr;
    engine::sdk::AdOverlay* overlay = nullptr;
    std::vector<std::string> opened;
};

// The pause is shared between the mouse and the R key: five clicks and five key taps, about twenty
// frames in all, count as one request.
TEST_F(OverlayWindow, RateUsPressedTenTimesQuicklyOpensOneBrowser) {
    ASSERT_TRUE(eng.loadSceneNow(1));
    eng.runFrames(5);
    const engine::Vec2 rate = centreOf("Canvas/RateUs");
    for (int i = 0; i < 5; ++i) click(rate);
    for (int i = 0; i < 5; ++i) tapKey(SDLK_r);
    // Has to be an ASSERT, since the next line reads opened[0].
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], AdsManager::instance()->rateUsLink);
    // Counted from after the last of the ten presses, so the full pause has passed whichever of
    // them it is measured from.
    eng.runSeconds(static_cast<float>(engine::sdk::WebLinks::kRepeatSeconds));
    click(rate);
    EXPECT_EQ(opened.size(), 2u) << "a press after the pause opens again";
}

TEST_F(OverlayWindow, NothingOfTheGarageCanBeReachedBehindItsInterstitial) {
    ASSERT_TRUE(eng.loadSceneNow(4));
    eng.runSeconds(9.0f);              // the network is up: an interstitial and a rewarded video ready
    ASSERT_TRUE(eng.loadSceneNow(4));  // a garage that finds both ready
    eng.runSeconds(1.5f);              // past the loading-ad splash
    // Without the panel up, the checks below would say nothing about what it covers.
    ASSERT_TRUE(overlay->fullScreenPanel()->activeSelf()) << "the garage shows its interstitial";
    GameObject* video = GameObject::find("Canvas/WatchVideo");
    // The offer must really be live, or the click and the key on it later would do nothing for the
    // wrong reason.
    ASSERT_TRUE(video && video->activeInHierarchy()) << "the rewarded video is offered";

    std::vector<engine::ui::Button*> controls;
    // Gathers the buttons under every root but the overlay's own, whose controls are meant to be
    // on top.
    for (const auto& root : engine::World::current().roots())
        if (root.get() != &overlay->gameObject())
            for (engine::ui::Button* b : root->getComponentsInChildren<engine::ui::Button>(false))
                controls.push_back(b);
    // Guards against an empty or short list, with which the loop below would pass without testing
    // much.
    ASSERT_GE(controls.size(), 5u);  // the arrows, DRIVE, BACK and the video offer
    for (engine::ui::Button* b : controls) {
        // Asks the UI what a press at the button's centre would hit. The answer must be something
        // inside the overlay; null would mean that nothing is there to take the press.
        GameObject* top =
            ui->raycast(b->gameObject().getComponent<engine::ui::RectTransform>()->screenCenter());
        ASSERT_NE(top, nullptr);
        EXPECT_TRUE(overlay->gameObject().isAncestorOf(*top)) << b->gameObject().path() << " can be reached";
    }
    int rewarded = 0;
    auto shown = network->RewardedDisplayed.connect([&](std::string, engine::sdk::AdInfo) { ++rewarded; });
    // The raycasts cover the pointer only. Real clicks and the controls' keys follow, because a
    // key press reaches a button without any hit test.
    click(centreOf("Canvas/WatchVideo"));
    click(centreOf("Canvas/Back"));
    tapKey(SDLK_v);       // the video offer's key
    tapKey(SDLK_ESCAPE);  // BACK's key, before the advert's close control shows
    // Gives a scene change or an advert asked for by the last key time to show itself.
    eng.runFrames(2);
    EXPECT_EQ(rewarded, 0);
    // The one counted is the interstitial on screen. A rewarded video queued behind it would not
    // have been displayed yet, so the counter above would miss it, but it would make this 2.
    EXPECT_EQ(network->fullScreenAdsWaiting(), 1u) << "a rewarded video was asked for behind the advert";
    EXPECT_EQ(eng.currentSceneIndex(), 4) << "BACK was pressed behind the advert";
    EXPECT_TRUE(overlay->fullScreenPanel()->activeSelf());
}

}  // namespace
