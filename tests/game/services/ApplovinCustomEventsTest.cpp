/*
 * Raises the ad SDK's notifications by hand and checks how the event handler component reacts:
 * which ads it requests again and after what delay, what it logs, and to whom it passes a reward.
 * The services fixture supplies the scripted SDK, the start-up scene and the frame stepping. Load
 * failures go through growing delays held in retry counters, whereas closed or undisplayable ads
 * reload at once. Reactions are read from the SDK's list of calls and from the captured log.
 */
#include "tests/game/services/ServicesFixture.h"

using engine::sdk::ErrorCode;
using engine::sdk::ErrorInfo;
using services_test::ServicesTest;

namespace {

class EventsTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Only the interstitial ids differ from the default setup, so the other units keep ids
        // such as "rewarded-0".
        startScene0({.interstitialIds = {"inter-0", "inter-1"}});
        // Drops the requests made during start-up, so that called() and count() see only what the
        // test itself triggers.
        sdk->calls.clear();
    }
    void failInterstitial(const std::string& id) {
        sdk->InterstitialLoadFailed.raise(id, ErrorInfo{ErrorCode::NoFill, "no fill"});
    }
    // Runs until `line` is requested; the seconds it took (to the step), or -1 within `limit`.
    float secondsUntil(const std::string& line, float limit) {
        // Remembering the earlier count lets the same request be timed again and again within one
        // test; only a new one ends the wait.
        const int before = sdk->count(line);
        // Each frame counts as 0.02 s whatever the time scale is. The result is thus accurate to
        // about one step, which the callers' tolerance of 0.03 allows for.
        for (float t = 0.0f; t < limit; t += 0.02f) {
            eng().runFrames(1);
            if (sdk->count(line) > before) return t + 0.02f;
        }
        return -1.0f;
    }
};

TEST_F(EventsTest, InterstitialLoadFailuresBackOffUpTo64SecondsInRealTime) {
    engine::Time::setTimeScale(0.0f);  // a paused game retries on time
    // The delay is 2 to the power of the failure count, with the exponent held at 6: failure 1
    // waits 2 s, failure 6 waits 64 s and failure 7 again 64 s. The limit of 70 s leaves room for
    // the longest wait.
    for (float expected : {2.0f, 4.0f, 8.0f, 16.0f, 32.0f, 64.0f, 64.0f}) {
        failInterstitial("inter-0");
        EXPECT_NEAR(secondsUntil("loadInterstitial inter-0", 70.0f), expected, 0.03f);
    }
    EXPECT_TRUE(logged("Interstitial failed to load with error code: NoFill"));
    // The counter itself is not capped; it has reached 7 although the delay stopped growing at the
    // sixth failure.
    EXPECT_EQ(events().interstitialRetryAttempt, 7);

    sdk->InterstitialLoaded.raise("inter-0", {});
    EXPECT_EQ(events().interstitialRetryAttempt, 0);
    failInterstitial("inter-0");
    EXPECT_NEAR(secondsUntil("loadInterstitial inter-0", 70.0f), 2.0f, 0.03f) << "a success starts over";
}

TEST_F(EventsTest, TwoInterstitialUnitsShareOneCounter) {
    // Both failures happen before any frame runs. The first raises the shared counter to 1 and
    // waits 2 s, the second raises it to 2 and waits 4 s, even though it is the first failure of
    // that unit.
    failInterstitial("inter-0");
    failInterstitial("inter-1");
    // Stops just after the first retry is due and well before the second; the next 2 s bring the
    // total to 4.05 s, just past the second.
    runSeconds(2.05f);
    EXPECT_TRUE(sdk->called("loadInterstitial inter-0"));
    EXPECT_FALSE(sdk->called("loadInterstitial inter-1"));
    runSeconds(2.0f);
    EXPECT_TRUE(sdk->called("loadInterstitial inter-1")) << "the second failure waited 4 s";
}

TEST_F(EventsTest, RewardedLoadFailureRetriesInGameTime) {
    sdk->RewardedLoadFailed.raise("rewarded-0", ErrorInfo{ErrorCode::NoFill, "no fill"});
    EXPECT_TRUE(logged("Applovin Rewarded Ad loade failed : rewarded-0"));
    engine::Time::setTimeScale(0.0f);  // paused: the retry waits for play to resume
    // Ten seconds is far beyond the 2 s delay, so a retry that ran on real time would be caught
    // here.
    runSeconds(10.0f);
    EXPECT_FALSE(sdk->called("loadRewardedAd rewarded-0"));
    engine::Time::setTimeScale(1.0f);
    // The full 2 s are still to run, because no game time passed during the pause.
    EXPECT_NEAR(secondsUntil("loadRewardedAd rewarded-0", 10.0f), 2.0f, 0.03f);

    sdk->RewardedLoadFailed.raise("rewarded-0", ErrorInfo{ErrorCode::NoFill, "no fill"});
    // No successful load came in between, so the second failure doubles the delay to 4 s.
    EXPECT_NEAR(secondsUntil("loadRewardedAd rewarded-0", 10.0f), 4.0f, 0.03f);
    sdk->RewardedLoaded.raise("rewarded-0", {});
    EXPECT_EQ(events().rewardedRetryAttempt, 0);
}

TEST_F(EventsTest, ClosedOrUndisplayableAdsReloadAtOnceWithoutTouchingTheCounters) {
    // Starting from 3 makes both a reset to 0 and an increment to 4 visible in the check at the
    // end.
    events().interstitialRetryAttempt = 3;
    sdk->InterstitialHidden.raise("inter-1", {});
    EXPECT_TRUE(sdk->called("loadInterstitial inter-1"));
    sdk->InterstitialDisplayFailed.raise("inter-0", ErrorInfo{ErrorCode::AdDisplayFailed, "x"}, {});
    EXPECT_TRUE(sdk->called("loadInterstitial inter-0"));
    sdk->RewardedHidden.raise("rewarded-0", {});
    sdk->RewardedDisplayFailed.raise("rewarded-0", ErrorInfo{ErrorCode::AdDisplayFailed, "x"}, {});
    // One reload comes from the hidden ad and one from the failed display.
    EXPECT_EQ(sdk->count("loadRewardedAd rewarded-0"), 2);
    EXPECT_EQ(events().interstitialRetryAttempt, 3);
    EXPECT_TRUE(logged("Applovin Interstitial hidden "));
    EXPECT_TRUE(logged("Applovin Rewarded Ad failed to display : rewarded-0"));
}

TEST_F(EventsTest, RewardReachesWhoeverIsSubscribed) {
    // Declared outside the block because the handler holds a reference to it and the list is read
    // again after the handler is gone.
    std::vector<std::string> paid;
    {
        auto garage =
            AdsManager::RewardedVideoComplete.connect([&](const std::string& p) { paid.push_back(p); });
        // Subscribers receive the placement, "fuel", and not the reward's label or amount.
        sdk->RewardedReceivedReward.raise("rewarded-0", {"coins", 500}, {.placement = "fuel"});
        EXPECT_EQ(paid, (std::vector<std::string>{"fuel"}));
        EXPECT_TRUE(logged("Applovin Rewarded Video Ad complete event called"));
    }
    // The connection ended with the block above. The new capture holds only the second reward's
    // lines, so the exact comparison also proves that the "complete event called" line is missing
    // when nobody listens.
    engine::Log::beginCapture();
    sdk->RewardedReceivedReward.raise("rewarded-0", {"coins", 500}, {.placement = "fuel"});
    EXPECT_EQ(paid.size(), 1u) << "no subscriber: the reward is lost";
    EXPECT_EQ(engine::Log::captured(),
              (std::vector<std::string>{
                  "Applovin Rewarded Ad reward recieved : rewarded-0 with placement : fuel"}));
}

TEST_F(EventsTest, DisableAndEnableLeaveExactlyOneSubscriptionPerHandler) {
    // Covers 18 notifications, the number the comparisons below expect; a handler added to the
    // component needs an entry here and a new total there.
    auto counts = [this] {
        return std::vector<size_t>{sdk->BannerLoaded.handlerCount(),
                                   sdk->BannerLoadFailed.handlerCount(),
                                   sdk->MRecLoaded.handlerCount(),
                                   sdk->MRecLoadFailed.handlerCount(),
                                   sdk->InterstitialLoaded.handlerCount(),
                                   sdk->InterstitialLoadFailed.handlerCount(),
                                   sdk->InterstitialDisplayed.handlerCount(),
                                   sdk->InterstitialClicked.handlerCount(),
                                   sdk->InterstitialHidden.handlerCount(),
                                   sdk->InterstitialDisplayFailed.handlerCount(),
                                   sdk->RewardedLoaded.handlerCount(),
                                   sdk->RewardedLoadFailed.handlerCount(),
                                   sdk->RewardedDisplayed.handlerCount(),
                                   sdk->RewardedClicked.handlerCount(),
                                   sdk->RewardedRevenuePaid.handlerCount(),
                                   sdk->RewardedHidden.handlerCount(),
                                   sdk->RewardedDisplayFailed.handlerCount(),
                                   sdk->RewardedReceivedReward.handlerCount()};
    };
    EXPECT_EQ(counts(), std::vector<size_t>(18, 1u));
    events().setEnabled(false);
    EXPECT_EQ(counts(), std::vector<size_t>(18, 0u));
    // The repeated switching would leave counts above 1 if enabling added handlers without
    // disabling having removed the old ones.
    events().setEnabled(true);
    events().setEnabled(false);
    events().setEnabled(true);
    EXPECT_EQ(counts(), std::vector<size_t>(18, 1u));
    // Checks the same rule by effect: a doubled handler would request the ad twice.
    sdk->InterstitialHidden.raise("inter-0", {});
    EXPECT_EQ(sdk->count("loadInterstitial inter-0"), 1);
}

TEST_F(EventsTest, EveryNotificationIsLogged) {
    sdk->BannerLoaded.raise("banner-0", {});
    sdk->BannerLoadFailed.raise("banner-0", ErrorInfo{ErrorCode::NoFill, "nothing to show"});
    sdk->MRecLoaded.raise("mrec-0", {});
    sdk->InterstitialLoaded.raise("inter-0", {});
    sdk->InterstitialDisplayed.raise("inter-0", {});
    sdk->InterstitialClicked.raise("inter-0", {});
    sdk->RewardedLoaded.raise("rewarded-0", {});
    sdk->RewardedDisplayed.raise("rewarded-0", {});
    sdk->RewardedClicked.raise("rewarded-0", {});
    sdk->RewardedRevenuePaid.raise("rewarded-0", {});
    // The texts follow the log as written: the interstitial lines carry no id and end in a space,
    // the medium rectangle's load shares the banner's wording, and the banner failure shows the
    // error's message, not its code.
    for (const char* line :
         {"Applovin Banner Loaded : banner-0", "Applovin Banner Loaded Failed : nothing to show",
          "Applovin Banner Loaded : mrec-0", "Applovin Interstitial Loaded ",
          "Applovin Interstitial Display ", "Applovin Interstitial clicked ",
          "Applovin Rewarded Ad loaded succesfully : rewarded-0",
          "Applovin Rewarded Ad is displayed : rewarded-0", "Applovin Rewarded Ad clicked : rewarded-0",
          "Applovin Rewarded Ad paid : rewarded-0"})
        EXPECT_TRUE(logged(line)) << line;
}

}  // namespace
