// The overlays as a player meets them in a window: real SDL key, gamepad and mouse events go
// through the Window into the UI, and the adverts and the rating prompt answer them.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputFrame.h"
#include "engine/platform/Window.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/LocalAdNetwork.h"
#include "engine/sdk/LocalReviewService.h"
#include "engine/sdk/OverlayQueue.h"
#include "engine/sdk/Reachability.h"
#include "engine/sdk/SdkPump.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/CaseName.h"

using namespace engine::sdk;

namespace {

// Window size in pixels; the corner clicks below are worked out from it.
constexpr int kWidth = 640, kHeight = 360;

// Takes chance out of the adverts: a fill rate of 1 makes each load succeed, and equal minimum and
// maximum delays make it take 0.1 s. The runs of 0.2 s in the tests therefore cover a start-up or
// a load.
AdNetworkConfig quickNetwork() {
    AdNetworkConfig c;
    c.initDelaySeconds = 0.1f;
    for (AdFormatConfig* f : {&c.banner, &c.mrec, &c.interstitial, &c.rewarded, &c.appOpen}) {
        f->fillRate = 1.0f;
        f->loadDelayMin = f->loadDelayMax = 0.1f;
    }
    c.interstitialCloseAfterSeconds = 2.0f;
    c.rewardedVideoSeconds = 5.0f;
    return c;
}

enum class Press { Escape, Enter, PadB };
// Serves the failure messages through PrintTo() below, which GoogleTest finds by the type of its
// argument.
std::string caseName(Press p) { return p == Press::Escape ? "Escape" : p == Press::Enter ? "Enter" : "PadB"; }
void PrintTo(Press p, std::ostream* os) { *os << caseName(p); }

// Runs a whole engine with a hidden window. A test pushes SDL events into the queue, the next
// frame carries them through the window and the input to the UI, and either the overlay or the
// buttons behind it answer. pressedBehind tells the two apart: it counts what got past the
// overlay. The parameter is the key or pad button that a TEST_P taps.
class AdOverlayKeys : public ::testing::TestWithParam<Press> {
protected:
    // Input and Reachability hold state outside the fixture, so both are set afresh here.
    // Reachability is forced so that the adverts do not depend on the machine's network.
    void SetUp() override {
        engine::Log::setStdout(false);
        engine::Input::reset();
        Reachability::force(NetworkReachability::ReachableViaLocalAreaNetwork);
        auto window = engine::Window::create(
            {.width = kWidth, .height = kHeight, .resizable = false, .hidden = true, .vsync = false});
        // The skip leaves SetUp() at once and the test body does not run, but TearDown() still
        // does, with ui and overlay null.
        if (!window) GTEST_SKIP() << "no window on this machine (SDL_VIDEODRIVER=offscreen needs Mesa)";
        eng.addSubsystem(std::move(window));
        eng.addSubsystem(std::make_unique<engine::InputFrame>());
        ui = &eng.addSubsystem(std::make_unique<engine::ui::UiSystem>());
        eng.addSubsystem(std::make_unique<SdkPump>(ads, review));
        overlay = &AdOverlay::create(ads, review);
        // The screen is built after the overlay, so the tests also show that the overlay lies on
        // top without being the newest canvas.
        behind = screenButtonAtEveryCorner();
        ads->setSdkKey("key");
        ads->initializeSdk();
        // Outlasts the start-up delay of 0.1 s, so a test can load adverts straight away.
        eng.runSeconds(0.2f);
    }
    // Undoes the forced reachability for later tests. The engine is still alive here; it goes with
    // the fixture's members.
    void TearDown() override {
        Reachability::setProvider(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // A screen canvas under the overlay with a button in each corner that also answers the
    // overlay's keys: whatever reaches it counts a press.
    std::vector<engine::GameObject*> screenButtonAtEveryCorner() {
        engine::GameObject* canvas = engine::GameObject::create("Screen");
        // Without scaling, the button sizes below stay in window pixels.
        canvas->addComponent<engine::ui::Canvas>().setScaleWithScreen(false);
        std::vector<engine::GameObject*> out;
        for (engine::Vec2 corner :
             {engine::Vec2{0, 0}, engine::Vec2{1, 0}, engine::Vec2{0, 1}, engine::Vec2{1, 1}}) {
            engine::GameObject* b = engine::GameObject::create("Corner", canvas);
            auto& r = b->addComponent<engine::ui::RectTransform>();
            // With anchors and pivot on the same corner, the button lies wholly inside the screen:
            // for {1, 1} it spans x 580 to 640 and y 320 to 360. A click 5 pixels in from both
            // edges thus lands on it.
            r.setAnchors(corner, corner);
            r.setPivot(corner);
            r.setSizeDelta({60, 40});
            b->addComponent<engine::ui::Image>();
            auto& button = b->addComponent<engine::ui::Button>();
            button.setKeys({"Escape", "Enter", "V"});
            button.setPadButtons({"B"});
            // The connections are kept in the fixture so that they last beyond this method.
            connections.push_back(button.clicked.connect([this] { ++pressedBehind; }));
            out.push_back(b);
        }
        return out;
    }

    // SDL_PushEvent() returns 1 only if the event was queued; 0 means that a filter dropped it.
    // The assertion leaves only this helper, so the calling test runs on after a failure.
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // Fills in the key code but no scan code, so the input has to go by the former.
    static void key(SDL_Keycode sym, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = sym;
        push(e);
    }
    static void pad(SDL_GameControllerButton b, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = static_cast<Uint8>(b);
        push(e);
    }
    // Down in one frame, up in the next, as fingers do.
    void tap(Press p) {
        // Frames run between the two events because a press and release within one frame would not
        // be the tap a player makes. The release frame has run too when this returns.
        for (bool down : {true, false}) {
            if (p == Press::PadB)
                pad(SDL_CONTROLLER_BUTTON_B, down);
            else
                key(p == Press::Escape ? SDLK_ESCAPE : SDLK_RETURN, down);
            eng.runFrames(1);
        }
    }
    void tapKey(SDL_Keycode sym) {
        key(sym, true);
        eng.runFrames(1);
        key(sym, false);
        eng.runFrames(1);
    }
    // A mouse click at a window point (SDL's top-left origin).
    void click(int x, int y) {
        // No motion event goes first: the button events carry the point themselves.
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            push(e);
            eng.runFrames(1);
        }
    }
    // Loads, waits out the 0.1 s load, then shows. On return the advert is up but its 2 s close
    // delay has barely begun. A failed assertion ends this helper, not the test that called it.
    void showInterstitial() {
        ads->loadInterstitial("i");
        eng.runSeconds(0.2f);
        ads->showInterstitial("i", "", "");
        eng.runFrames(2);
        ASSERT_TRUE(overlay->fullScreenPanel()->activeSelf());
    }

    // The random suffix gives each fixture its own folder, so a review file left by one test
    // cannot hold back the prompt of another.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("citybus-overlay-keys-" + std::to_string(std::random_device{}()));
    // Declared before ads and review, whose initialisers take it. Sharing one queue is what makes
    // adverts and the rating prompt wait for each other.
    std::shared_ptr<OverlayQueue> line = std::make_shared<OverlayQueue>();
    std::shared_ptr<LocalAdNetwork> ads = std::make_shared<LocalAdNetwork>(quickNetwork(), line);
    std::shared_ptr<LocalReviewService> review = std::make_shared<LocalReviewService>(dir, 30, line);
    std::vector<engine::Connection> connections;
    int pressedBehind = 0;
    // Declared after the services and the counter, so it is destroyed before them.
    engine::Engine eng;
    // Owned by the engine, which took the unique_ptr; null until SetUp() has come this far.
    engine::ui::UiSystem* ui = nullptr;
    AdOverlay* overlay = nullptr;
    std::vector<engine::GameObject*> behind;
};

// Taps the same key twice, before and after the 2 s close delay, and expects only the second tap
// to close the advert.
TEST_P(AdOverlayKeys, InterstitialClosesFromTheKeyOnceItsCloseControlShowsAndNotBefore) {
    showInterstitial();
    tap(GetParam());
    EXPECT_TRUE(overlay->fullScreenPanel()->activeSelf()) << "the close control is not shown yet";
    eng.runSeconds(2.1f);
    ASSERT_TRUE(overlay->closeButton()->activeInHierarchy());
    EXPECT_EQ(overlay->closeButton()->getComponentInChildren<engine::ui::Text>()->text(), "Close (Esc)");
    // Counted after the early tap, so the check below judges the closing tap alone.
    const int before = pressedBehind;
    tap(GetParam());
    eng.runFrames(1);
    EXPECT_FALSE(overlay->fullScreenPanel()->activeSelf());
    EXPECT_EQ(pressedBehind, before) << "the key that closed the advert reached the screen behind it";
}

// The 5.2 s run passes the 5 s video. The reward is counted before the tap, which shows that it
// comes from watching and not from closing.
TEST_P(AdOverlayKeys, RewardedVideoClosesFromTheKeyOnceItsRewardIsEarned) {
    int rewards = 0;
    auto paid = ads->RewardedReceivedReward.connect([&](std::string, Reward, AdInfo) { ++rewards; });
    ads->loadRewardedAd("r");
    eng.runSeconds(0.2f);
    ads->showRewardedAd("r", "", "");
    eng.runSeconds(5.2f);
    EXPECT_EQ(rewards, 1);
    tap(GetParam());
    eng.runFrames(1);
    EXPECT_FALSE(overlay->fullScreenPanel()->activeSelf());
}

// Runs both TEST_P cases once per value, six tests in all.
INSTANTIATE_TEST_SUITE_P(EscEnterPadB, AdOverlayKeys,
                         ::testing::Values(Press::Escape, Press::Enter, Press::PadB), test::ByCaseName{});

using AdOverlayInAWindow = AdOverlayKeys;

// Uses the parameterised fixture under a second name, because GoogleTest does not let TEST_F and
// TEST_P share a suite. No parameter is set here, so GetParam() must not be called.
TEST_F(AdOverlayInAWindow, AFullScreenAdvertCatchesClicksOverTheWholeScreen) {
    showInterstitial();
    for (auto [x, y] : {std::pair{5, 5}, std::pair{kWidth - 5, 5}, std::pair{5, kHeight - 5},
                        std::pair{kWidth - 5, kHeight - 5}})
        click(x, y);
    EXPECT_EQ(pressedBehind, 0);
    // Asks the UI directly as well: the topmost hit at each button's centre has to belong to the
    // overlay, so a click swallowed for some other reason does not pass.
    for (engine::GameObject* b : behind) {
        const engine::Vec2 centre = b->getComponent<engine::ui::RectTransform>()->screenCenter();
        engine::GameObject* hit = ui->raycast(centre);
        ASSERT_NE(hit, nullptr);
        EXPECT_TRUE(overlay->gameObject().isAncestorOf(*hit))
            << "a corner button is reachable at " << centre.x << "," << centre.y;
    }
    // Passes the 2 s close delay, as Escape does nothing before it.
    eng.runSeconds(2.1f);
    tap(Press::Escape);
    eng.runFrames(1);
    // Window y runs down, so (5, 355) is the bottom left button. Its one press proves that the
    // zero above did not come from buttons that never answer.
    click(5, kHeight - 5);
    EXPECT_EQ(pressedBehind, 1) << "the screen answers again once the advert is closed";
}

TEST_F(AdOverlayInAWindow, RatingPromptAnswersItsKeys) {
    auto client = review->createClient();
    // The callback captures client by reference and runs during the frames below, so client has to
    // live through them.
    client->requestReviewFlow([&](int, std::optional<ReviewInfo> info) { client->launchReviewFlow(*info); });
    eng.runFrames(2);
    ASSERT_TRUE(overlay->reviewPanel()->activeSelf());
    // The 4 key stands for four stars. It is not among the keys of the corner buttons, while
    // Escape further down is, which gives the final count its meaning.
    tapKey(SDLK_4);
    EXPECT_FALSE(overlay->reviewPanel()->activeSelf());
    EXPECT_EQ(review->lastStars(), 4);

    std::error_code ec;
    std::filesystem::remove(review->file(), ec);  // the store's pacing would hold a second prompt
    auto again = review->createClient();
    again->requestReviewFlow([&](int, std::optional<ReviewInfo> info) { again->launchReviewFlow(*info); });
    eng.runFrames(2);
    ASSERT_TRUE(overlay->reviewPanel()->activeSelf());
    tap(Press::Escape);
    EXPECT_FALSE(overlay->reviewPanel()->activeSelf());
    EXPECT_EQ(review->lastStars(), 0) << "Esc is \"not now\"";
    EXPECT_EQ(pressedBehind, 0);
}

// Enter gives consent. The corner buttons listen to Enter as well, so the count shows that the
// question kept the key to itself.
TEST_F(AdOverlayInAWindow, ConsentQuestionAnswersItsKeys) {
    ads->showConsentDialog();
    eng.runFrames(1);
    ASSERT_TRUE(overlay->consentPanel()->activeSelf());
    tapKey(SDLK_RETURN);
    EXPECT_FALSE(overlay->consentPanel()->activeSelf());
    EXPECT_TRUE(ads->hasUserConsent());
    EXPECT_EQ(pressedBehind, 0);
}

}  // namespace

// The game behind an interstitial or a rewarded video stands still (its fuel and timers with it)
// and runs on once the player closes it with a key; the app-open advert holds nothing, since it
// comes over the start-up splash or after an absence.
TEST_F(AdOverlayInAWindow, GameTimeStandsStillBehindAnAdvertThePlayerWatches) {
    // Member pointers let one loop body drive three advert formats; holds says whether game time
    // is expected to stop.
    struct Case {
        const char* kind;
        void (LocalAdNetwork::*load)(const std::string&);
        void (LocalAdNetwork::*show)(const std::string&, const std::string&, const std::string&);
        bool holds;
    };
    // The rounds share one engine, so each must close its advert before the next one loads. The
    // assertion at the end of the round guards that.
    for (const Case& c :
         {Case{"interstitial", &LocalAdNetwork::loadInterstitial, &LocalAdNetwork::showInterstitial, true},
          Case{"rewarded", &LocalAdNetwork::loadRewardedAd, &LocalAdNetwork::showRewardedAd, true},
          Case{"app-open", &LocalAdNetwork::loadAppOpenAd, &LocalAdNetwork::showAppOpenAd, false}}) {
        SCOPED_TRACE(c.kind);
        ((*ads).*c.load)(c.kind);
        eng.runSeconds(0.2f);
        ((*ads).*c.show)(c.kind, "", "");
        eng.runFrames(2);
        ASSERT_TRUE(overlay->fullScreenPanel()->activeSelf());
        const double shownAt = engine::Time::time();
        // Three seconds pass the interstitial's 2 s close delay but not the 5 s video, so Escape
        // then closes the one normally and skips the other. The run ends even while Time::time()
        // is held, so it does not count game time.
        eng.runSeconds(3.0f);
        EXPECT_NEAR(engine::Time::time() - shownAt, c.holds ? 0.0 : 3.0, 0.05);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "the game's own time scale is left alone";
        tapKey(SDLK_ESCAPE);
        eng.runFrames(1);
        ASSERT_FALSE(overlay->fullScreenPanel()->activeSelf());
        // Read after the closing frames, so the second that follows is measured free of the hold.
        const double closedAt = engine::Time::time();
        eng.runSeconds(1.0f);
        EXPECT_NEAR(engine::Time::time() - closedAt, 1.0, 0.05) << "game time runs on once it closes";
    }
}
