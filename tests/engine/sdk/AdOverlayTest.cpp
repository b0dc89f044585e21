/*
 * Drives the advert and rating overlays without a window, by clicking their objects through the UI
 * system and reading their panels and labels. Each test asks the services for something, runs the
 * engine for a while so that the pump and the overlay follow, then checks what is up. Adverts and
 * the rating prompt share one queue, which the last test exercises. Loads take a fixed 0.1 s, so a
 * request has to be followed by a run before its advert can be shown.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/LocalAdNetwork.h"
#include "engine/sdk/LocalReviewService.h"
#include "engine/sdk/OverlayQueue.h"
#include "engine/sdk/Reachability.h"
#include "engine/sdk/SdkPump.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using namespace engine::sdk;

namespace {

AdNetworkConfig quickNetwork() {
    AdNetworkConfig c;
    c.initDelaySeconds = 0.1f;
    for (AdFormatConfig* f : {&c.banner, &c.mrec, &c.interstitial, &c.rewarded, &c.appOpen}) {
        f->fillRate = 1.0f;
        f->loadDelayMin = f->loadDelayMax = 0.1f;
    }
    c.rewardedVideoSeconds = 5.0f;
    c.interstitialCloseAfterSeconds = 2.0f;
    // A single creative makes the banner's text predictable.
    c.creatives = {"Harbour Ferries"};
    return c;
}

class AdOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setStdout(false);
        engine::Input::reset();
        // There is no window to report a size, so the screen is given by hand; the banner's
        // expected place follows from these numbers.
        engine::Input::setScreen({1280, 720}, 160.0f);
        Reachability::force(NetworkReachability::ReachableViaLocalAreaNetwork);
        eng = std::make_unique<engine::Engine>();
        eng->addSubsystem(std::make_unique<SdkPump>(ads, review));
        ui = &eng->addSubsystem(std::make_unique<engine::ui::UiSystem>());
        overlay = &AdOverlay::create(ads, review);
        // Kept in a member so that rewards are counted through the whole test.
        rewards = ads->RewardedReceivedReward.connect([this](std::string, Reward, AdInfo) { ++paid; });
        ads->setSdkKey("key");
        ads->initializeSdk();
        eng->runSeconds(0.2f);
    }
    // The engine goes first, while the services, the forced reachability and the folder are still
    // there for anything its shutdown touches.
    void TearDown() override {
        eng.reset();
        Reachability::setProvider(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // The object must have a Text on it or below it, as the result is used unchecked.
    std::string text(engine::GameObject* o) { return o->getComponentInChildren<engine::ui::Text>()->text(); }
    // Returns two frames into the video, so nearly all of its 5 s are left.
    void showRewarded() {
        ads->loadRewardedAd("r");
        eng->runSeconds(0.2f);
        ads->showRewardedAd("r", "", "");
        eng->runFrames(2);
    }

    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("citybus-overlay-" + std::to_string(std::random_device{}()));
    // Has to stay above ads and review, which are both built with it.
    std::shared_ptr<OverlayQueue> line = std::make_shared<OverlayQueue>();
    std::shared_ptr<LocalAdNetwork> ads = std::make_shared<LocalAdNetwork>(quickNetwork(), line);
    std::shared_ptr<LocalReviewService> review = std::make_shared<LocalReviewService>(dir, 30, line);
    std::unique_ptr<engine::Engine> eng;
    engine::ui::UiSystem* ui = nullptr;
    AdOverlay* overlay = nullptr;
    engine::Connection rewards;
    int paid = 0;
};

// At 160 dpi the strip is 320 by 50 units. Centred on a 1280 wide screen its middle is at x 640,
// and resting on the bottom edge it is at y 50 / 2 = 25, since UI y runs upwards.
TEST_F(AdOverlayTest, BannerStripSitsAtItsAnchorSizedByDpi) {
    ads->createBanner("b", AdViewPosition::BottomCenter);
    ads->showBanner("b");
    eng->runSeconds(0.2f);
    engine::GameObject* strip = overlay->bannerStrips()[0];
    ASSERT_TRUE(strip->activeSelf());
    EXPECT_EQ(strip->getComponent<engine::ui::RectTransform>()->sizeDelta(), (engine::Vec2{320, 50}));
    const engine::Vec2 centre = strip->getComponent<engine::ui::RectTransform>()->screenCenter();
    EXPECT_NEAR(centre.x, 640.0f, 0.5f);
    EXPECT_NEAR(centre.y, 25.0f, 0.5f);
    EXPECT_EQ(text(strip), "Harbour Ferries");
    int clicks = 0;
    auto c = ads->BannerClicked.connect([&](const std::string& id, const AdInfo&) {
        if (id == "b") ++clicks;
    });
    EXPECT_TRUE(ui->click(*strip));
    eng->runFrames(2);
    EXPECT_EQ(clicks, 1);
    ads->hideBanner("b");
    eng->runFrames(1);
    EXPECT_FALSE(strip->activeSelf());
}

// Skips the video after about 2 s. The label still reads 3 with slightly less than that left, so
// it must not round down.
TEST_F(AdOverlayTest, RewardedVideoClosedEarlyThroughItsButtonPaysNothing) {
    showRewarded();
    ASSERT_TRUE(overlay->fullScreenPanel()->activeSelf());
    EXPECT_EQ(text(overlay->countdownLabel()), "Reward in 5 s");
    EXPECT_EQ(text(overlay->closeButton()), "Skip, no reward (Esc)");
    eng->runSeconds(2.0f);
    EXPECT_EQ(text(overlay->countdownLabel()), "Reward in 3 s");
    EXPECT_TRUE(ui->click(*overlay->closeButton()));
    // Longer than the whole video, so a countdown that went on behind the closed panel would pay
    // and be caught.
    eng->runSeconds(6.0f);
    EXPECT_FALSE(overlay->fullScreenPanel()->activeSelf());
    EXPECT_EQ(paid, 0);
}

// Earning the reward does not close the panel: it stays up with its new label until the button is
// clicked.
TEST_F(AdOverlayTest, RewardedVideoWatchedToTheEndPaysThenCloses) {
    showRewarded();
    eng->runSeconds(5.1f);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(text(overlay->countdownLabel()), "Reward earned!");
    EXPECT_TRUE(ui->click(*overlay->closeButton()));
    eng->runFrames(2);
    EXPECT_FALSE(overlay->fullScreenPanel()->activeSelf());
}

// Two frames in, the button is still hidden; the 2.1 s run then passes the 2 s delay.
TEST_F(AdOverlayTest, InterstitialCloseButtonAppearsAfterItsDelay) {
    ads->loadInterstitial("i");
    eng->runSeconds(0.2f);
    ads->showInterstitial("i", "", "");
    eng->runFrames(2);
    EXPECT_FALSE(overlay->closeButton()->activeInHierarchy());
    eng->runSeconds(2.1f);
    ASSERT_TRUE(overlay->closeButton()->activeInHierarchy());
    EXPECT_TRUE(ui->click(*overlay->closeButton()));
    eng->runFrames(2);
    EXPECT_FALSE(overlay->fullScreenPanel()->activeSelf());
}

TEST_F(AdOverlayTest, RatingPromptAnswersCloseIt) {
    auto client = review->createClient();
    client->requestReviewFlow([&](int, std::optional<ReviewInfo> info) { client->launchReviewFlow(*info); });
    eng->runFrames(2);
    ASSERT_TRUE(overlay->reviewPanel()->activeSelf());
    // In the prompt's box a child's index equals its number of stars, so child 4 gives four.
    // Adding a child before the stars shifts this.
    engine::GameObject* fourStars = overlay->reviewPanel()->child(0)->child(4);
    EXPECT_TRUE(ui->click(*fourStars));
    eng->runFrames(2);
    EXPECT_FALSE(overlay->reviewPanel()->activeSelf());
    EXPECT_EQ(review->lastStars(), 4);
}

// The end of a level asks for the rating prompt, an interstitial and (here) the consent question
// at once, with the MREC up: the player meets them one after another, in the order they were
// asked for, with the MREC away while each is up.
TEST_F(AdOverlayTest, OverlaysAskedInARowComeUpOneAtATimeInCallOrder) {
    ads->createMRec("m", AdViewPosition::CenterLeft);
    ads->showMRec("m");
    ads->loadInterstitial("i");
    eng->runSeconds(0.2f);
    ASSERT_TRUE(overlay->mrecPanel()->activeSelf());
    std::vector<std::string> shown;
    // Records when the advert is really displayed, which can be long after showInterstitial() was
    // called.
    auto displayed = ads->InterstitialDisplayed.connect([&](std::string id, AdInfo) { shown.push_back(id); });

    auto client = review->createClient();
    client->requestReviewFlow([&](int, std::optional<ReviewInfo> info) { client->launchReviewFlow(*info); });
    eng->runFrames(1);  // the request completes: the prompt is first in line
    ads->showInterstitial("i", "", "");
    ads->showConsentDialog();
    // Deliberately longer than the 2 s close delay: had the delay started at the call, the close
    // button would already show when the advert comes up.
    eng->runSeconds(3.0f);
    EXPECT_TRUE(overlay->reviewPanel()->activeSelf());
    EXPECT_FALSE(overlay->fullScreenPanel()->activeSelf());
    EXPECT_FALSE(overlay->consentPanel()->activeSelf());
    EXPECT_FALSE(overlay->mrecPanel()->activeSelf());
    EXPECT_TRUE(shown.empty()) << "an advert waiting its turn is not displayed yet";

    EXPECT_TRUE(ui->click(*overlay->reviewPanel()->child(0)->child(3)));  // three stars
    // Time for the prompt to close and for the next in line to take its place.
    eng->runFrames(2);
    EXPECT_FALSE(overlay->reviewPanel()->activeSelf());
    ASSERT_TRUE(overlay->fullScreenPanel()->activeSelf());
    EXPECT_EQ(shown, (std::vector<std::string>{"i"}));
    EXPECT_FALSE(overlay->closeButton()->activeInHierarchy()) << "its close delay starts when it comes up";
    EXPECT_FALSE(overlay->consentPanel()->activeSelf());

    // Now the close delay, counted from when the advert came up, has passed.
    eng->runSeconds(2.1f);
    EXPECT_TRUE(ui->click(*overlay->closeButton()));
    eng->runFrames(2);
    EXPECT_FALSE(overlay->fullScreenPanel()->activeSelf());
    ASSERT_TRUE(overlay->consentPanel()->activeSelf());
    EXPECT_TRUE(overlay->covering());
    // Answers through the service and not by a click, so the overlay has to notice within the next
    // frame that nothing is left to show.
    ads->answerConsent(true);
    eng->runFrames(1);
    EXPECT_FALSE(overlay->covering());
    EXPECT_TRUE(overlay->mrecPanel()->activeSelf()) << "the MREC comes back with the screen behind";
}

}  // namespace
