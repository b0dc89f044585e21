/*
 * Drives a simulated advert network through hand-fed time and checks what it reports, and when. A
 * test asks for something, such as a load or a show, then passes time in through update, which is
 * where the results arrive. The fixture turns the network's signals into short strings in one
 * shared list, so content and order are compared together. Full-screen adverts need a fixed order
 * of calls: key, initialisation, load, show, close, with an update in between. Tests that need
 * other settings build their own network beside the fixture's.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/sdk/LocalAdNetwork.h"
#include "engine/sdk/Reachability.h"

using namespace engine::sdk;

namespace {

// A network that always fills after exactly 1 s and answers initialisation after 0.5 s.
AdNetworkConfig steadyConfig() {
    AdNetworkConfig c;
    c.initDelaySeconds = 0.5f;
    // The pointers refer to members of c, so the loop edits the config in place.
    for (AdFormatConfig* f : {&c.banner, &c.mrec, &c.interstitial, &c.rewarded, &c.appOpen}) {
        f->fillRate = 1.0f;
        // Equal bounds leave the delay no range to vary in, so tests can count on 1 s.
        f->loadDelayMin = f->loadDelayMax = 1.0f;
    }
    c.interstitialCloseAfterSeconds = 3.0f;
    c.rewardedVideoSeconds = 10.0f;
    return c;
}

// Members are destroyed in reverse order, so the connections go before the list their handlers
// write to and before the network they listen to. Keep that order when adding members.
class LocalAdNetworkTest : public ::testing::Test {
protected:
    // Reachability is forced so that loads do not depend on the machine's own connection, and the
    // log is captured so that a test can look for a line in it.
    void SetUp() override {
        engine::Log::setStdout(false);
        engine::Log::beginCapture();
        Reachability::force(NetworkReachability::ReachableViaLocalAreaNetwork);
        journal();
    }
    // The forced reachability and the log capture are static state, so they are undone here lest
    // they carry over into the next test.
    void TearDown() override {
        Reachability::setProvider(nullptr);
        engine::Log::endCapture();
    }
    // The strings are compared word for word by the tests, so a change of wording here must be
    // made there too.
    void journal() {
        keep(net.SdkInitialized.connect([this](SdkConfiguration) { seen.push_back("initialised"); }));
        keep(net.InterstitialLoaded.connect(
            [this](std::string id, AdInfo) { seen.push_back("inter loaded " + id); }));
        keep(net.InterstitialLoadFailed.connect([this](std::string id, ErrorInfo e) {
            seen.push_back("inter failed " + id + " " + std::string(errorCodeName(e.code)));
        }));
        keep(net.InterstitialDisplayed.connect(
            [this](std::string id, AdInfo) { seen.push_back("inter shown " + id); }));
        keep(net.InterstitialHidden.connect(
            [this](std::string id, AdInfo) { seen.push_back("inter hidden " + id); }));
        keep(net.InterstitialDisplayFailed.connect([this](std::string id, ErrorInfo e, AdInfo) {
            seen.push_back("inter display failed " + id + " " + std::string(errorCodeName(e.code)));
        }));
        // Label and placement are joined by a space, so an advert shown with an empty placement is
        // recorded as "reward coins " with the space at its end.
        keep(net.RewardedReceivedReward.connect([this](std::string, Reward r, AdInfo i) {
            seen.push_back("reward " + r.label + " " + i.placement);
        }));
        keep(net.RewardedHidden.connect([this](std::string, AdInfo) { seen.push_back("rewarded hidden"); }));
        keep(net.AppOpenHidden.connect([this](std::string, AdInfo) { seen.push_back("appopen hidden"); }));
        keep(net.BannerLoaded.connect(
            [this](std::string id, AdInfo) { seen.push_back("banner loaded " + id); }));
    }
    void keep(engine::Connection c) { connections.push_back(std::move(c)); }
    // Advances in whole steps of 0.02 s, so a time that is no multiple is overshot: 10.05 s takes
    // 503 steps, or 10.06 s. The small margin keeps rounding in the summed t from adding a step,
    // so 0.6 s stays at 30.
    void run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.02f) net.update(0.02f);
    }
    // Runs past the 0.5 s initialisation delay and then empties the journal, so that tests can
    // compare it from the first advert on.
    void initialise() {
        net.setSdkKey("key");
        net.initializeSdk();
        run(0.6f);
        seen.clear();
    }

    LocalAdNetwork net{steadyConfig()};
    std::vector<std::string> seen;
    std::vector<engine::Connection> connections;
};

TEST_F(LocalAdNetworkTest, NotificationsWaitForUpdate) {
    net.setSdkKey("key");
    net.initializeSdk();
    EXPECT_FALSE(net.isInitialized());
    run(0.4f);
    EXPECT_TRUE(seen.empty());
    // Makes 0.6 s in all, past the 0.5 s delay that the first 0.4 s stayed short of.
    run(0.2f);
    EXPECT_EQ(seen, (std::vector<std::string>{"initialised"}));
    net.loadInterstitial("i0");
    // Two halves add up to exactly 1 s in floating point, so the advert must become ready in the
    // very update that reaches its delay.
    net.update(0.5f);
    EXPECT_FALSE(net.isInterstitialReady("i0"));
    net.update(0.5f);
    EXPECT_TRUE(net.isInterstitialReady("i0"));
    EXPECT_EQ(seen.back(), "inter loaded i0");
}

TEST_F(LocalAdNetworkTest, AWrongKeyNeverInitialises) {
    AdNetworkConfig c = steadyConfig();
    c.acceptedSdkKey = "the-right-key";
    LocalAdNetwork strict(c);
    bool initialised = false;
    auto conn = strict.SdkInitialized.connect([&](SdkConfiguration) { initialised = true; });
    strict.setSdkKey("a-wrong-key");
    strict.initializeSdk();
    // 100 steps make 2 s, four times the initialisation delay, so a late answer would be noticed.
    for (int i = 0; i < 100; ++i) strict.update(0.02f);
    EXPECT_FALSE(initialised);
    EXPECT_TRUE(engine::Log::hasLine("ad network: the SDK key was not accepted; adverts stay off"));
}

TEST_F(LocalAdNetworkTest, LoadsFailWithoutNetworkOrBeforeInitialisation) {
    net.loadInterstitial("i0");
    run(1.1f);
    EXPECT_EQ(seen.back(), "inter failed i0 SdkNotInitialized");
    // Initialising also clears the journal, so the entry checked below cannot be the first
    // failure.
    initialise();
    Reachability::force(NetworkReachability::NotReachable);
    net.loadInterstitial("i0");
    run(1.1f);
    EXPECT_EQ(seen.back(), "inter failed i0 NoNetwork");
}

TEST_F(LocalAdNetworkTest, FillRateAndFailureCodesRepeatWithTheSeed) {
    AdNetworkConfig c = steadyConfig();
    c.interstitial.fillRate = 0.5f;
    c.interstitial.failureCodes = {ErrorCode::NoFill, ErrorCode::NetworkTimeout};
    // Each call builds a fresh network from the same config, and so from the same seed, and
    // returns one letter per load.
    auto outcomes = [&] {
        LocalAdNetwork n(c);
        std::string out;
        auto ok = n.InterstitialLoaded.connect([&](std::string, AdInfo) { out += 'L'; });
        auto bad = n.InterstitialLoadFailed.connect(
            [&](std::string, ErrorInfo e) { out += e.code == ErrorCode::NoFill ? 'N' : 'T'; });
        n.setSdkKey("key");
        n.initializeSdk();
        n.update(1.0f);
        for (int i = 0; i < 40; ++i) {
            n.loadInterstitial("u" + std::to_string(i));
            n.update(1.0f);
            // Gives the network another pass without letting time go by.
            n.update(0.0f);
        }
        return out;
    };
    const std::string first = outcomes();
    EXPECT_EQ(first, outcomes());
    // 40 loads must give 40 letters: each load is answered once, by success or by failure.
    EXPECT_EQ(first.size(), 40u);
    // A string of one repeated letter would also match itself, so all three outcomes have to
    // occur.
    for (char k : {'L', 'N', 'T'}) EXPECT_NE(first.find(k), std::string::npos) << k;
}

TEST_F(LocalAdNetworkTest, InterstitialClosesOnlyOnceItsCloseButtonIsUp) {
    initialise();
    net.loadInterstitial("i0");
    run(1.02f);
    net.showInterstitial("i0", "", "");
    // A step of no length lets the show take effect without using up any of the 3 s before the
    // close button.
    net.update(0.0f);
    ASSERT_TRUE(net.screen().fullScreen);
    EXPECT_FALSE(net.isInterstitialReady("i0")) << "an advert shows once";
    EXPECT_FALSE(net.closeFullScreenAd());
    run(3.02f);
    EXPECT_TRUE(net.screen().fullScreen->closeable);
    EXPECT_TRUE(net.closeFullScreenAd());
    net.update(0.0f);
    EXPECT_FALSE(net.screen().fullScreen);
    EXPECT_EQ(seen, (std::vector<std::string>{"inter loaded i0", "inter shown i0", "inter hidden i0"}));
}

TEST_F(LocalAdNetworkTest, WhatIsNotReadyFailsToDisplayAndAnAdvertOverAnotherWaitsItsTurn) {
    initialise();
    net.showInterstitial("nothing", "", "");
    net.loadInterstitial("i0");
    net.loadInterstitial("i1");
    run(1.02f);
    seen.clear();
    net.showInterstitial("i0", "", "");
    net.showInterstitial("i1", "", "");
    // The show before this one has already claimed i1, although it is still waiting behind i0.
    net.showInterstitial("i1", "", "");  // asked twice: the second finds it taken
    net.update(0.0f);
    // The waiting i1 leaves no entry of its own; the failure belongs to the repeated request.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"inter shown i0", "inter display failed i1 FullscreenAdNotReady"}));
    EXPECT_EQ(net.screen().fullScreen->adUnitId, "i0");
    run(3.02f);
    ASSERT_TRUE(net.closeFullScreenAd());
    net.update(0.0f);
    EXPECT_EQ(seen.back(), "inter shown i1") << "the second comes up as the first closes";
    // Both entries come from the same update, with the closing advert reported before its
    // successor.
    EXPECT_EQ(seen[seen.size() - 2], "inter hidden i0");
    EXPECT_FALSE(net.screen().fullScreen->closeable) << "its close delay counts from its own start";
    EXPECT_FALSE(net.closeFullScreenAd());
    run(3.02f);
    EXPECT_TRUE(net.closeFullScreenAd());
    net.update(0.0f);
    EXPECT_FALSE(net.screen().fullScreen);
    EXPECT_EQ(net.fullScreenAdsWaiting(), 0u);
}

TEST_F(LocalAdNetworkTest, RewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    initialise();
    net.loadRewardedAd("r");
    run(1.02f);
    net.showRewardedAd("r", "fuel", "");
    run(5.0f);
    // 250 steps use up 5 of the 10 s; the tolerance allows for about two steps.
    EXPECT_NEAR(net.screen().fullScreen->secondsToReward, 5.0f, 0.05f);
    EXPECT_TRUE(net.closeFullScreenAd()) << "an early close is allowed";
    net.update(0.0f);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "reward coins fuel"), 0) << "and forfeits the reward";

    // The first advert was used up by being shown, so a second one has to be loaded.
    net.loadRewardedAd("r");
    run(1.02f);
    net.showRewardedAd("r", "fuel", "");
    run(10.05f);
    EXPECT_TRUE(net.screen().fullScreen->rewardEarned);
    EXPECT_TRUE(net.closeFullScreenAd());
    net.update(0.0f);
    // Guards the index below: size() is unsigned, and size() - 2 would wrap round on a shorter
    // list.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[seen.size() - 2], "reward coins fuel");
    EXPECT_EQ(seen.back(), "rewarded hidden") << "the reward comes before the close";
}

TEST_F(LocalAdNetworkTest, AutoCloseEndsFullScreenAdvertsForRunsWithNobodyAtTheScreen) {
    initialise();
    net.setAutoClose(1.0f);
    net.loadAppOpenAd("a");
    net.loadRewardedAd("r");
    // Both adverts load side by side, and the rewarded one stays ready while the other is on
    // screen.
    run(1.02f);
    net.showAppOpenAd("a", "", "");
    run(4.1f);  // close button at 3 s, closed 1 s later
    EXPECT_FALSE(net.screen().fullScreen);
    net.showRewardedAd("r", "", "");
    // The video ends at 10 s and the automatic close follows 1 s later, so 11.1 s covers both.
    run(11.1f);
    EXPECT_FALSE(net.screen().fullScreen);
    EXPECT_NE(std::find(seen.begin(), seen.end(), "reward coins "), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "appopen hidden"), seen.end());
}

TEST_F(LocalAdNetworkTest, ShownBannersAppearOnceLoadedAndFailedOnesReloadThemselves) {
    AdNetworkConfig c = steadyConfig();
    c.banner.fillRate = 0.0f;
    c.banner.retryAfterFailureSeconds = 5.0f;
    LocalAdNetwork n(c);
    int failures = 0;
    auto f = n.BannerLoadFailed.connect([&](std::string, ErrorInfo) { ++failures; });
    n.setSdkKey("key");
    n.initializeSdk();
    // Completes initialisation in one step, so the times below count from the creation of the
    // banner.
    n.update(1.0f);
    n.createBanner("b0", AdViewPosition::TopCenter);
    n.showBanner("b0");
    for (int i = 0; i < 360; ++i) n.update(0.02f);  // 7.2 s: a failure at 1 s, a reload at 6 s failing at 7 s
    // The next reload would come at 12 s and fail at 13 s, well after the loop ends.
    EXPECT_EQ(failures, 2);
    EXPECT_TRUE(n.screen().banners.empty());

    initialise();
    net.createBanner("b0", AdViewPosition::TopCenter);
    net.showBanner("b0");
    EXPECT_TRUE(net.screen().banners.empty()) << "not loaded yet";
    run(1.02f);
    ASSERT_EQ(net.screen().banners.size(), 1u);
    EXPECT_EQ(net.screen().banners[0].position, AdViewPosition::TopCenter);
    net.hideBanner("b0");
    // Hiding shows at once, without an update.
    EXPECT_TRUE(net.screen().banners.empty());
}

TEST(AdNetworkConfig, ParsesSettingsAndNamesTheFaultyPath) {
    auto c = AdNetworkConfig::parse(R"({"seed": 9, "formats": {"rewarded": {"fillRate": 0.25,
        "failureCodes": ["NoFill", "NetworkTimeout"]}}, "rewardedVideoSeconds": 12})");
    ASSERT_TRUE(c) << c.error();
    EXPECT_EQ(c->seed, 9u);
    EXPECT_FLOAT_EQ(c->rewarded.fillRate, 0.25f);
    EXPECT_EQ(c->rewarded.failureCodes.size(), 2u);
    EXPECT_FLOAT_EQ(c->rewardedVideoSeconds, 12.0f);

    struct Bad {
        const char* json;
        const char* path;
    };
    // The expected text is searched for within the error message. A list entry is named by its
    // index, and a minimum of 3 above a maximum of 1 is reported at the maximum.
    for (const Bad& b :
         {Bad{"{", "invalid JSON: parse error at line 1, column 2"},
          Bad{R"({"formats": {"banner": {"fillRate": 2}}})", "/formats/banner/fillRate"},
          Bad{R"({"formats": {"mrec": {"failureCodes": ["Nope"]}}})", "/formats/mrec/failureCodes/0"},
          Bad{R"({"formats": {"appOpen": {"loadDelayMin": 3, "loadDelayMax": 1}}})",
              "/formats/appOpen/loadDelayMax"},
          Bad{R"({"consentDialogState": "Maybe"})", "/consentDialogState"}}) {
        const auto bad = AdNetworkConfig::parse(b.json);
        EXPECT_FALSE(bad) << b.json;
        EXPECT_NE(bad.error().find(b.path), std::string::npos) << bad.error();
    }
}

}  // namespace
