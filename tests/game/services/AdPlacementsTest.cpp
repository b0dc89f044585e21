/*
 * Drives the ad manager's calls for banners, MREC, interstitials, rewarded videos and app-open ads
 * against a fake SDK. A test starts scene 0 with a chosen setup, marks ad units as ready in the
 * SDK's sets, calls the manager, and then looks at the recorded SDK calls, the log and the active
 * state of the background and splash objects. Events travel the other way by raising the SDK's own
 * signals. Readiness has to be set before the show call, because the manager decides during that
 * call.
 */
#include "game/services/TestAds.h"
#include "tests/game/services/ServicesFixture.h"
#include "tests/support/CaseName.h"

using services_test::ManagerSetup;
using services_test::ServicesTest;

namespace {

// One screen density with the background sizes in pixels that it must produce.
struct DpiCase {
    float dpi;
    engine::Vec2 banner;
    engine::Vec2 mrec;
};
std::string caseName(const DpiCase& c) { return "Dpi" + std::to_string(static_cast<int>(c.dpi)); }
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DpiCase; failures then print the case name instead of raw bytes.
void PrintTo(const DpiCase& c, std::ostream* os) { *os << caseName(c); }

class BackgroundSize : public ServicesTest, public ::testing::WithParamInterface<DpiCase> {};

// 320 × 40 and 250 × 250 density-independent units; 656.25 rounds to 656.
TEST_P(BackgroundSize, BackgroundsFollowTheScreenDpi) {
    const DpiCase c = GetParam();
    // The density must be in place before the scene starts, since the sizes are checked straight
    // after the start with no further call in between.
    engine::Input::setScreen({1280, 720}, c.dpi);
    startScene0();
    EXPECT_EQ(service_ui::size(ads().bannerBack), c.banner);
    EXPECT_EQ(service_ui::size(ads().mRecBack), c.mrec);
}

// The scale is dpi / 160. At 420 it is 2.625, so 320 × 40 becomes 840 × 105 and 250 becomes
// 656.25, rounded to 656; at 96 it is 0.6, giving 192 × 24 and 150.
INSTANTIATE_TEST_SUITE_P(Dpi, BackgroundSize,
                         ::testing::Values(DpiCase{160.0f, {320, 40}, {250, 250}},
                                           DpiCase{420.0f, {840, 105}, {656, 656}},
                                           DpiCase{96.0f, {192, 24}, {150, 150}}),
                         test::ByCaseName{});

TEST_F(ServicesTest, WithoutBackgroundsNothingIsSizedShownOrHidden) {
    startScene0({.isShowBanner_mRec_BG = false});
    EXPECT_EQ(service_ui::size(ads().bannerBack), engine::ui::RectTransform().sizeDelta())
        << "left as designed";
    ads().ShowBanner();
    ads().Show_mRecBanner();
    EXPECT_FALSE(ads().bannerBack->activeSelf());
    EXPECT_FALSE(ads().mRecBack->activeSelf());
    // Switched on by hand so that a hide would be visible: the background staying active shows
    // that hiding leaves it alone too, not just showing.
    ads().bannerBack->setActive(true);
    ads().HideAllBanner();
    EXPECT_TRUE(ads().bannerBack->activeSelf());
}

TEST_F(ServicesTest, BannersAreMadeAtTheirOwnPositionsAndShownWithTheirBackground) {
    startScene0({.bannerIds = {"b0", "b1"}, .bannerPositions = {"BottomCenter", "TopCenter"}});
    ads().Initialize_Banner();
    EXPECT_EQ(sdk->banners["b1"].position, engine::sdk::AdViewPosition::TopCenter);
    EXPECT_EQ(sdk->banners["b0"].extras["adaptive_banner"], "true");
    EXPECT_EQ(sdk->banners["b0"].background, engine::Color::clear());

    int impressions = 0;
    auto c = AdsManager::AdImpression_FireBaseEvent.connect([&](const std::string& label) {
        EXPECT_EQ(label, "Banner");
        ++impressions;
    });
    ads().ShowBanner(1);
    EXPECT_TRUE(sdk->banners["b1"].shown);
    EXPECT_TRUE(ads().bannerBack->activeSelf());
    EXPECT_EQ(impressions, 1);

    // With two banners the valid indexes are 0 and 1, so 2 is the first one past the end. It is
    // logged and raises no impression, which keeps the count at 1.
    ads().ShowBanner(2);
    EXPECT_TRUE(logged("Index Out of bounds"));
    EXPECT_EQ(impressions, 1);

    ads().HideAllBanner();
    EXPECT_FALSE(sdk->banners["b0"].shown);
    EXPECT_FALSE(sdk->banners["b1"].shown);
    EXPECT_FALSE(ads().bannerBack->activeSelf());
}

TEST_F(ServicesTest, MRecShowsAndHidesWithItsBackground) {
    startScene0();
    ads().InitializeMRecAds();
    ads().Show_mRecBanner();
    EXPECT_TRUE(sdk->mrecs["mrec-0"].shown);
    EXPECT_TRUE(ads().mRecBack->activeSelf());
    ads().Hide_mRecBanner();
    EXPECT_FALSE(sdk->mrecs["mrec-0"].shown);
    EXPECT_FALSE(ads().mRecBack->activeSelf());
}

TEST_F(ServicesTest, SplashShowsForOneSecondOfRealTimeBeforeTheInterstitial) {
    startScene0({.interstitialIds = {"inter-0", "inter-1"}});
    sdk->readyInterstitials.insert("inter-1");
    engine::Time::setTimeScale(0.0f);  // as on an end-of-level dialog
    ads().ShowInterstitial(1);
    EXPECT_TRUE(ads().LoadingAd_Splash->activeSelf());
    EXPECT_TRUE(logged("Applovin Interstitial is ready"));
    // The two waits bracket the one-second splash: nothing at 0.9 s, shown by 1.1 s. With the time
    // scale at 0, a wait counted in game time would never end.
    runSeconds(0.9f);
    EXPECT_FALSE(sdk->called("showInterstitial inter-1"));
    runSeconds(0.2f);
    EXPECT_TRUE(sdk->called("showInterstitial inter-1"));
    EXPECT_FALSE(ads().LoadingAd_Splash->activeSelf());
}

TEST_F(ServicesTest, WithoutTheSplashTheShowRequestGoesOutDuringTheCall) {
    startScene0({.isShowLoadingAdSplash = false});
    sdk->readyInterstitials.insert("inter-0");
    ads().ShowInterstitial();
    EXPECT_TRUE(sdk->called("showInterstitial inter-0"));
    EXPECT_FALSE(ads().LoadingAd_Splash->activeSelf());
}

TEST_F(ServicesTest, InterstitialNotReadyOrOutOfRangeIsNotShown) {
    startScene0({.interstitialIds = {"inter-0", "inter-1"}});
    ads().ShowInterstitial();
    EXPECT_TRUE(logged("ShowAppLovin Interstitial is Not ready"));
    ads().ShowInterstitial(1);
    EXPECT_TRUE(logged("Applovin Interstitial is not ready yet"));
    sdk->readyInterstitials.insert("inter-1");
    ads().ShowInterstitial(2);
    EXPECT_TRUE(logged("Index Out Of Bounds"));
    // Waits longer than the splash lasts, so a show request that had merely been delayed would be
    // caught here as well.
    runSeconds(1.5f);
    EXPECT_TRUE(sdk->callsStartingWith("showInterstitial").empty());
    EXPECT_FALSE(ads().LoadingAd_Splash->activeSelf());
}

TEST_F(ServicesTest, EmptyAdUnitListsAreTreatedAsNotReady) {
    startScene0({.bannerIds = {}, .bannerPositions = {}, .interstitialIds = {}});
    ads().ShowBanner();
    ads().ShowInterstitial();
    // Hiding with no banner units must also get through without reaching for index 0.
    ads().HideBanner();
    EXPECT_TRUE(logged("Index Out of bounds"));
    EXPECT_TRUE(logged("ShowAppLovin Interstitial is Not ready"));
    // The prefix covers banner and interstitial show calls in one check.
    EXPECT_TRUE(sdk->callsStartingWith("show").empty());
}

TEST_F(ServicesTest, RewardedVideoShowsOnlyWhenReadyWithItsPlacement) {
    startScene0();
    EXPECT_FALSE(ads().CheckRewardedVideoIsAvailable());
    ads().ShowRewardedVideo();
    EXPECT_TRUE(sdk->callsStartingWith("showRewardedAd").empty());
    sdk->readyRewarded.insert("rewarded-0");
    EXPECT_TRUE(ads().CheckRewardedVideoIsAvailable());
    ads().ShowRewardedVideo("giftbox");
    EXPECT_TRUE(sdk->called("showRewardedAd rewarded-0 giftbox"));
}

TEST_F(ServicesTest, AppOpenDismissalBringsBannerZeroBackAndLoadsTheNext) {
    startScene0();
    sdk->completeInitialization();  // subscribes the dismissal handler and loads
    sdk->readyAppOpen.insert("appopen-0");
    ads().ShowBanner();
    ads().ShowAppOpenAd();
    EXPECT_FALSE(sdk->banners["banner-0"].shown);
    EXPECT_FALSE(ads().bannerBack->activeSelf());
    // Start-up has already requested loads for this unit, so the count is taken just before the
    // dismissal and only the increase is compared.
    const int loads = sdk->count("loadAppOpenAd appopen-0");
    sdk->AppOpenHidden.raise("appopen-0", {});
    EXPECT_TRUE(sdk->banners["banner-0"].shown);
    EXPECT_TRUE(ads().bannerBack->activeSelf());
    EXPECT_EQ(sdk->count("loadAppOpenAd appopen-0"), loads + 1);
}

TEST_F(ServicesTest, TestPanelLogsTheGrantedPlacement) {
    startScene0({.debugLogEnable = false});
    auto& panel = engine::GameObject::create("panel")->addComponent<TestAds>();
    sdk->readyRewarded.insert("rewarded-0");
    panel.showrewardedVideoWithparameter();
    EXPECT_TRUE(sdk->called("showRewardedAd rewarded-0 giftbox"));
    // The placement comes with the ad info, separate from the reward's label and amount, and it is
    // the placement that the panel logs.
    sdk->RewardedReceivedReward.raise("rewarded-0", {"coins", 1}, {.placement = "giftbox"});
    EXPECT_TRUE(logged("Reward granted with parameter : giftbox")) << "written straight to the log";
    // Deactivating the panel must drop its subscription to the static event, which would otherwise
    // still hold a handler after the panel is gone.
    panel.gameObject().setActive(false);
    EXPECT_EQ(AdsManager::RewardedVideoComplete.handlerCount(), 0u);
}

}  // namespace
