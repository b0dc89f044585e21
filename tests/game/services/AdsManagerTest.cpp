/*
 * Exercises the ad manager's life from start to scene change: the connection check, SDK
 * initialisation, the staggered loading of ad formats, the consent choice, focus returns and the
 * hand-over from scene 0 to scene 1. Two kinds of time matter. Format loading runs in real time,
 * while the hand-over and the connectivity re-checks run in game time and stop when the time scale
 * is 0. The tests set reachability and the fake SDK's state, step time with runSeconds, and check
 * just before and just after each deadline.
 */
#include <chrono>

#include "tests/game/services/ServicesFixture.h"
#include "tests/support/CaseName.h"

using engine::sdk::ConsentDialogState;
using engine::sdk::NetworkReachability;
using engine::sdk::Reachability;
using services_test::ManagerSetup;
using services_test::ServicesTest;

namespace {

// The parameter is the time scale. At 0 game time stands still, so the same schedule passing at
// both 1 and 0 shows that it depends on real time.
class StartupOrder : public ServicesTest, public ::testing::WithParamInterface<float> {};

// Counted from the initialised notification: banners at 2 s, the MREC at 3 s, the interstitial
// sequence at 4 s (first unit a second later), the app-open attempt at 6 s, the rewarded
// request at 8 s; all in real time, so a paused game changes nothing.
TEST_P(StartupOrder, FormatsFollowTheInitialisedNotificationInRealTime) {
    startScene0({.interstitialIds = {"inter-0", "inter-1"}});
    engine::Time::setTimeScale(GetParam());
    sdk->completeInitialization();
    EXPECT_TRUE(sdk->called("loadAppOpenAd appopen-0")) << "the app-open ad loads at once";

    struct Step {
        float until;
        const char* line;
    };
    // Times are seconds after the notification. The interstitial sequence starts at 4 s and loads
    // one unit per second, so the first unit is due at 5 s and the second at 6 s.
    const Step steps[] = {{2.0f, "createBanner banner-0 BottomCenter"},
                          {3.0f, "createMRec mrec-0 CenterLeft"},
                          {5.0f, "loadInterstitial inter-0"},
                          {6.0f, "loadInterstitial inter-1"},
                          {8.0f, "loadRewardedAd rewarded-0"}};
    float now = 0.0f;
    for (const Step& s : steps) {
        // Checks each step 0.1 s before and 0.1 s after its time, with now holding the time
        // already run. The first step runs 1.9 s and then 0.2 s, leaving now at 2.1; the second
        // runs 3.0 - 0.1 - 2.1 = 0.8 s to reach 2.9 s.
        runSeconds(s.until - 0.1f - now);
        EXPECT_FALSE(sdk->called(s.line)) << s.line << " before " << s.until << " s";
        runSeconds(0.2f);
        EXPECT_TRUE(sdk->called(s.line)) << s.line << " by " << s.until << " s";
        now = s.until + 0.1f;
    }
    EXPECT_TRUE(logged("app open ad not  ready yet")) << "the 6 s app-open attempt found nothing loaded";
    // One load goes out at the notification, and a second has followed by the end of the sequence
    // because the 6 s attempt had no ad to show.
    EXPECT_EQ(sdk->count("loadAppOpenAd appopen-0"), 2);
}

INSTANTIATE_TEST_SUITE_P(TimeScale, StartupOrder, ::testing::Values(1.0f, 0.0f));

TEST_F(ServicesTest, AppOpenAdLoadedBySixSecondsIsShownAndHidesTheBanners) {
    startScene0();
    sdk->completeInitialization();
    // Marked ready after initialisation but ahead of the 6 s attempt, which therefore finds an ad
    // to show.
    sdk->readyAppOpen.insert("appopen-0");
    runSeconds(6.1f);
    EXPECT_TRUE(sdk->called("showAppOpenAd appopen-0"));
    EXPECT_TRUE(sdk->called("hideBanner banner-0"));
    EXPECT_TRUE(logged("show app open ad"));
}

TEST_F(ServicesTest, SceneHandOverAfterTheDelayScheduledOnceHoweverOftenInitialisationRuns) {
    startScene0({.checkInternetConnection = true});
    EXPECT_EQ(sdk->count("initializeSdk"), 1);
    runSeconds(5.0f);
    ads().StartInitializationProcessOfAds();  // as a focus return or a retry would
    // The network is available here, so this re-check runs the initialisation again; it also has
    // to cope with having no indicator object to update.
    ads().RecheckInternetConnection(nullptr);
    EXPECT_EQ(sdk->count("initializeSdk"), 3);
    EXPECT_EQ(sdk->SdkInitialized.handlerCount(), 3u) << "one subscription per run";

    // The first run was at 0 s and the repeats at 5 s. These waits reach 13.9 s and 14.1 s, so a
    // repeat that restarted the delay would miss the check, as its hand-over would fall at 19 s.
    runSeconds(8.9f);
    EXPECT_EQ(eng().currentSceneIndex(), 0);
    runSeconds(0.2f);
    EXPECT_EQ(eng().currentSceneIndex(), 1) << "14 s after the first run";
    EXPECT_EQ(eng().sceneLoadCount(), 2);
    // Runs well past 19 s, when a second hand-over scheduled by the repeats would be due. The
    // count stays at 2: the startup scene and scene 1.
    runSeconds(20.0f);
    EXPECT_EQ(eng().sceneLoadCount(), 2);
    EXPECT_EQ(AdsManager::instance(), &ads()) << "the manager survived the load";
}

TEST_F(ServicesTest, HandOverCountsGameTime) {
    startScene0();
    engine::Time::setTimeScale(0.0f);
    runSeconds(20.0f);
    EXPECT_EQ(eng().currentSceneIndex(), 0);
    engine::Time::setTimeScale(1.0f);
    // None of the 20 paused seconds counted, so the full 14 s are still to run.
    runSeconds(14.1f);
    EXPECT_EQ(eng().currentSceneIndex(), 1);
}

TEST_F(ServicesTest, WithoutTheConnectionCheckNoReachabilityIsAskedAndTheDialogNeverShows) {
    // Forced offline so that a check made by mistake would show itself through the dialog or a log
    // line.
    Reachability::force(NetworkReachability::NotReachable);
    startScene0({.checkInternetConnection = false});
    EXPECT_TRUE(logged("internet available load ads now"));
    for (const char* line :
         {"Not reachable", "Reachable via wifi", "Reachable via carrier", "Default internet status true"})
        EXPECT_FALSE(logged(line)) << line;
    EXPECT_FALSE(ads().internetStatusDialoge->activeSelf());
    runSeconds(14.1f);
    EXPECT_EQ(eng().currentSceneIndex(), 1);
}

TEST_F(ServicesTest, ReachabilityAnswersAreLogged) {
    startScene0({.checkInternetConnection = true});
    struct Case {
        NetworkReachability answer;
        bool online;
        const char* line;
    };
    // NotReachable is the one answer that counts as offline; an answer outside the known kinds is
    // treated as online.
    for (const Case& c :
         {Case{NetworkReachability::NotReachable, false, "Not reachable"},
          Case{NetworkReachability::ReachableViaCarrierDataNetwork, true, "Reachable via carrier"},
          Case{NetworkReachability::ReachableViaLocalAreaNetwork, true, "Reachable via wifi"},
          Case{NetworkReachability::Other, true, "Default internet status true"}}) {
        Reachability::force(c.answer);
        engine::Log::beginCapture();
        EXPECT_EQ(ads().CheckInternetStatus(), c.online) << c.line;
        EXPECT_TRUE(logged(c.line));
    }
}

TEST_F(ServicesTest, OfflineStartWaitsBehindTheDialogUntilTheRetryButtonSeesTheNetwork) {
    Reachability::force(NetworkReachability::NotReachable);
    startScene0({.checkInternetConnection = true});
    AdsManager& m = ads();
    // The dialog's first child is the plate whose colour changes. Its own child 0 is hidden while
    // connected, and its child 1 holds the status text.
    engine::GameObject* indicator = m.internetStatusDialoge->child(0);
    EXPECT_TRUE(logged("internet not available show dialoge to user"));
    EXPECT_TRUE(m.internetStatusDialoge->activeSelf());
    EXPECT_FALSE(sdk->called("initializeSdk"));

    m.RecheckInternetConnection(indicator);  // still offline: nothing changes
    runSeconds(30.0f);
    EXPECT_EQ(eng().currentSceneIndex(), 0);
    EXPECT_TRUE(m.internetStatusDialoge->activeSelf());
    EXPECT_EQ(service_ui::text(indicator->child(1)), "NOT CONNECTED!");
    EXPECT_FALSE(sdk->called("initializeSdk"));

    Reachability::force(NetworkReachability::ReachableViaLocalAreaNetwork);
    m.RecheckInternetConnection(indicator);
    EXPECT_EQ(sdk->count("initializeSdk"), 1);
    EXPECT_EQ(service_ui::imageColor(indicator), AdsManager::kConnectedPlate);
    EXPECT_FALSE(indicator->child(0)->activeSelf());
    EXPECT_EQ(service_ui::text(indicator->child(1)), "CONNECTED");
    EXPECT_EQ(service_ui::textColor(indicator->child(1)), AdsManager::kConnectedText);

    // The connected state stays visible for about a second before the dialog closes, so the player
    // can see the result.
    runSeconds(0.9f);
    EXPECT_TRUE(m.internetStatusDialoge->activeSelf());
    runSeconds(0.2f);
    EXPECT_FALSE(m.internetStatusDialoge->activeSelf());
    EXPECT_TRUE(logged("sdk not initialized"));
    EXPECT_EQ(sdk->count("initializeSdk"), 2)
        << "hiding the dialog asks again while the network is not ready";
    // Closing the dialog also puts the indicator back to its offline look, so the next time it
    // opens it does not start out as connected.
    EXPECT_EQ(service_ui::imageColor(indicator), AdsManager::kNotConnectedPlate);
    EXPECT_EQ(service_ui::textColor(indicator->child(1)), AdsManager::kNotConnectedText);
    EXPECT_TRUE(indicator->child(0)->activeSelf());
    EXPECT_EQ(service_ui::text(indicator->child(1)), "NOT CONNECTED!");

    // Since the retry 0.9 + 0.2 + 12.7 = 13.8 s have passed, then 14.1 s. The second
    // initialisation, made when the dialog closed, does not push the hand-over back.
    runSeconds(12.7f);
    EXPECT_EQ(eng().currentSceneIndex(), 0);
    runSeconds(0.3f);
    EXPECT_EQ(eng().currentSceneIndex(), 1) << "14 s after the retry's initialisation";
}

TEST_F(ServicesTest, LoadNextSceneOutsideTheStartupSceneDoesNothing) {
    startScene0();
    runSeconds(14.1f);
    ASSERT_EQ(eng().currentSceneIndex(), 1);
    ads().LoadNextScene();
    // Gives a requested load some frames to take effect before the scene index is checked.
    runSeconds(0.1f);
    EXPECT_EQ(eng().currentSceneIndex(), 1);
}

TEST_F(ServicesTest, InstanceInALaterSceneComesFromTheTemplateAndItsHandOverDoesNothing) {
    // No startup scene runs in this test, so instance() has to build the manager from the template
    // registered under this name. The registration must come before the first instance() call.
    engine::Resources::registerTemplate(
        "Adsmanager", [](engine::GameObject*) { return services_test::buildManagerObject({}); });
    eng().setSceneSource(std::make_shared<services_test::StartupScenes>(ManagerSetup{}));
    ASSERT_TRUE(eng().loadSceneNow(2));
    AdsManager* made = AdsManager::instance();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->gameObject().persistent());
    EXPECT_EQ(AdsManager::instance(), made);
    // Longer than the 14 s hand-over delay, so the hand-over has come due in scene 2 and must
    // leave both the scene and the load count as they were.
    runSeconds(15.0f);
    EXPECT_TRUE(sdk->called("initializeSdk")) << "it goes through the same start";
    EXPECT_EQ(eng().currentSceneIndex(), 2);
    EXPECT_EQ(eng().sceneLoadCount(), 1);
}

TEST_F(ServicesTest, ASecondManagerDestroysItselfAndTheFirstStays) {
    startScene0();
    AdsManager* first = &ads();
    engine::GameObject* copy = services_test::buildManagerObject({});
    EXPECT_TRUE(copy->destroyed()) << "destroyed on creation";
    // Lets frames pass, so that a start still pending on the copy would show up as a second
    // initializeSdk call.
    runSeconds(0.1f);
    EXPECT_EQ(AdsManager::instance(), first);
    EXPECT_EQ(sdk->count("initializeSdk"), 1) << "the copy never starts";
}

// One starting situation for the consent decision: what the SDK reports, whether the dialog is
// forced, and whether consent was given earlier.
struct ConsentCase {
    ConsentDialogState state;
    bool forced;
    bool alreadyConsented;
    bool dialogShown;
};
std::string caseName(const ConsentCase& c) {
    // Indexed by the enum's numeric value, so the order here has to match ConsentDialogState:
    // Unknown 0, Applies 1, DoesNotApply 2.
    const char* states[] = {"Unknown", "Applies", "DoesNotApply"};
    return std::string(states[static_cast<int>(c.state)]) + (c.forced ? "_Forced" : "") +
           (c.alreadyConsented ? "_AlreadyConsented" : "");
}
void PrintTo(const ConsentCase& c, std::ostream* os) { *os << caseName(c); }

class Consent : public ServicesTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(Consent, DialogOnlyWhereConsentRulesApplyAndTheUserHasNotAgreed) {
    const ConsentCase c = GetParam();
    startScene0({.ForceUseGDPRDialoge = c.forced});
    // Must be set before initialisation completes, because the decision between dialog and consent
    // is made in that notification.
    sdk->userConsent = c.alreadyConsented;
    sdk->completeInitialization(c.state);
    EXPECT_EQ(sdk->called("showConsentDialog"), c.dialogShown);
    // The two outcomes exclude each other: without the dialog, consent is passed on as true at
    // once; with it, nothing is passed on until the user answers.
    EXPECT_EQ(sdk->called("setHasUserConsent true"), !c.dialogShown);
}

// The last row shows that forcing wins over the reported state: the dialog appears even where the
// rules do not apply.
INSTANTIATE_TEST_SUITE_P(States, Consent,
                         ::testing::Values(ConsentCase{ConsentDialogState::Applies, false, false, true},
                                           ConsentCase{ConsentDialogState::Applies, false, true, false},
                                           ConsentCase{ConsentDialogState::DoesNotApply, false, false, false},
                                           ConsentCase{ConsentDialogState::Unknown, false, false, false},
                                           ConsentCase{ConsentDialogState::DoesNotApply, true, false, true}),
                         test::ByCaseName{});

TEST_F(ServicesTest, MediationDebuggerOpensOnlyWhenTestingAds) {
    startScene0({.isTestingAds = true});
    sdk->completeInitialization();
    EXPECT_TRUE(sdk->called("showMediationDebugger"));
}

struct AbsenceCase {
    int seconds;
    bool appOpenShown;
};
std::string caseName(const AbsenceCase& c) { return "Away" + std::to_string(c.seconds) + "s"; }
void PrintTo(const AbsenceCase& c, std::ostream* os) { *os << caseName(c); }

class FocusReturn : public ServicesTest, public ::testing::WithParamInterface<AbsenceCase> {};

// Only the seconds component of the absence counts, and it must be above 30.
TEST_P(FocusReturn, AppOpenAdAfterAnAbsenceWhoseSecondsComponentIsAbove30) {
    const AbsenceCase c = GetParam();
    startScene0();
    sdk->readyAppOpen.insert("appopen-0");
    eng().notifyFocus(false);
    runSeconds(0.1f);
    // Moves the clock directly instead of running frames, so an absence of an hour costs no
    // simulated play.
    clock.advance(std::chrono::seconds(c.seconds));
    eng().notifyFocus(true);
    runSeconds(0.1f);
    EXPECT_TRUE(logged("application focus status : False"));
    EXPECT_TRUE(logged("application focus status : True"));
    EXPECT_TRUE(logged("span : " + std::to_string(c.seconds % 60)));
    EXPECT_EQ(sdk->called("showAppOpenAd appopen-0"), c.appOpenShown);
}

// The span is the absence modulo 60. 95 s leaves 35 and shows the ad, while 65 s leaves 5 and does
// not. 3630 s is an hour and 30 s, which leaves 30 and fails just as a plain 30 does, since the
// limit itself is excluded.
INSTANTIATE_TEST_SUITE_P(Absences, FocusReturn,
                         ::testing::Values(AbsenceCase{95, true}, AbsenceCase{65, false},
                                           AbsenceCase{30, false}, AbsenceCase{31, true},
                                           AbsenceCase{59, true}, AbsenceCase{3630, false}),
                         test::ByCaseName{});

TEST_F(ServicesTest, FocusReturnRechecksConnectivityAfterOneAndFourSecondsOfGameTime) {
    startScene0({.checkInternetConnection = true});
    AdsManager& m = ads();
    // Goes offline only after a start that was online, so the dialog seen later comes from the
    // focus return and not from the start.
    Reachability::force(NetworkReachability::NotReachable);
    eng().notifyFocus(false);
    eng().notifyFocus(true);
    runSeconds(0.9f);
    EXPECT_FALSE(m.internetStatusDialoge->activeSelf());
    runSeconds(0.2f);
    EXPECT_TRUE(m.internetStatusDialoge->activeSelf()) << "first re-check at 1 s";
    Reachability::force(NetworkReachability::ReachableViaLocalAreaNetwork);
    engine::Time::setTimeScale(0.0f);
    runSeconds(5.0f);
    EXPECT_TRUE(m.internetStatusDialoge->activeSelf()) << "the re-checks wait in game time";
    engine::Time::setTimeScale(1.0f);
    // Game time stood at 1.1 s during the freeze, so 3.1 s more brings it to 4.2 s, just past the
    // second re-check at 4 s.
    runSeconds(3.1f);
    EXPECT_FALSE(m.internetStatusDialoge->activeSelf()) << "second re-check 3 s later";
}

TEST_F(ServicesTest, NothingReachesTheLogWithDebugLoggingOff) {
    startScene0({.checkInternetConnection = true, .debugLogEnable = false});
    sdk->completeInitialization();
    // Outlasts the last start-up step at 8 s, so the log lines of the whole loading sequence would
    // have had their chance to appear.
    runSeconds(9.0f);
    ads().ShowInterstitial();
    ads().ShowBanner(5);
    events().OnInterstitialLoadFailedEvent("inter-0", {engine::sdk::ErrorCode::NoFill, "no fill"});
    eng().notifyFocus(false);
    eng().notifyFocus(true);
    runSeconds(0.1f);
    // Reports each captured line as its own failure, which names the offending messages; an empty
    // capture passes without any assertion.
    for (const std::string& line : engine::Log::captured()) ADD_FAILURE() << "logged: " << line;
}

TEST_F(ServicesTest, LinksOpenTheirAddresses) {
    startScene0();
    ads().rateUsLink = "https://example.org/rate";
    ads().moreAppsLink = "https://example.org/more";
    ads().PrivacyPolicyURL = "https://example.org/privacy";
    std::vector<std::string> opened;
    engine::sdk::WebLinks::setOpener([&](const std::string& url) { opened.push_back(url); });
    ads().RateUs();
    ads().MoreApps();
    ads().PrivacyPolicy();
    // A file address must not reach the opener, so the list below still ends with the three web
    // links.
    ads().rateUsLink = "file:///etc/passwd";
    ads().RateUs();
    // The opener holds a reference to the local list, so it has to be removed before the test
    // returns.
    engine::sdk::WebLinks::setOpener(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/rate", "https://example.org/more",
                                                "https://example.org/privacy"}))
        << "only web addresses are handed on";
}

TEST_F(ServicesTest, DestroyAllAdsDestroysBannersThenTheMRecAndHidesTheBackgrounds) {
    startScene0({.bannerIds = {"b0", "b1"}, .bannerPositions = {"BottomCenter", "TopCenter"}});
    ads().ShowBanner();
    ads().Show_mRecBanner();
    // Drops the calls made by start-up and showing, so the exact comparison below covers
    // DestroyAllAds alone, including the order of its calls.
    sdk->calls.clear();
    ads().DestroyAllAds();
    EXPECT_EQ(sdk->calls,
              (std::vector<std::string>{"destroyBanner b0", "destroyBanner b1", "destroyMRec mrec-0"}));
    EXPECT_FALSE(ads().bannerBack->activeSelf());
    EXPECT_FALSE(ads().mRecBack->activeSelf());
    EXPECT_TRUE(logged("Destroy All Ads"));
}

}  // namespace
