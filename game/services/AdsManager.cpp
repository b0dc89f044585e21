/*
 * Runs the adverts of the game from one persistent object: it checks the connection, starts the
 * mediation SDK, settles consent, then creates and loads the placements in timed steps. Start-up
 * also schedules the move from the first scene to the next. When the device is offline, a dialog
 * takes the place of start-up, and closing that dialog starts it instead. Regaining focus repeats
 * the connection check and may show an app-open advert. The show methods ask the SDK for an
 * advert, switch its background on where configured, and raise an impression signal.
 */
#include "game/services/AdsManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/MRecSlot.h"
#include "engine/sdk/Reachability.h"
#include "engine/sdk/WebLinks.h"
#include "engine/ui/RectTransform.h"
#include "game/services/ServiceUi.h"

using engine::sdk::AdMediation;
using engine::sdk::AdViewPosition;

// The manager in charge: set by the first copy to wake and cleared when that copy is destroyed.
AdsManager* AdsManager::Instance = nullptr;
engine::Signal<std::string> AdsManager::RewardedVideoComplete;
// Carries a short placement label such as "Banner" or "AppOpen". It is static, so its handlers do
// not depend on which manager object is alive.
engine::Signal<std::string> AdsManager::AdImpression_FireBaseEvent;

namespace {

// Lists the names in enum order, so a name's index equals its enum value. This relies on the
// values running from 0 without gaps to BottomRight as the last one.
std::vector<std::string> positionNames() {
    std::vector<std::string> names;
    for (int i = 0; i <= static_cast<int>(AdViewPosition::BottomRight); ++i)
        names.emplace_back(engine::sdk::positionName(static_cast<AdViewPosition>(i)));
    return names;
}

// Density-independent units to pixels: float arithmetic, multiply then divide, halves to even.
float dipToPixels(float dpi, float units) { return std::nearbyint(dpi * units / 160.0f); }
}  // namespace

void AdsManager::describe(engine::Fields<AdsManager>& f) {
    f.field("isTestingAds", &AdsManager::isTestingAds)
        .field("debugLogEnable", &AdsManager::debugLogEnable)
        .field("ForceUseGDPRDialoge", &AdsManager::ForceUseGDPRDialoge)
        .field("sceneLoadDelayTime", &AdsManager::sceneLoadDelayTime)
        .field("checkInternetConnection", &AdsManager::checkInternetConnection)
        .field("internetStatusDialoge", &AdsManager::internetStatusDialoge)
        .field("isShowLoadingAdSplash", &AdsManager::isShowLoadingAdSplash)
        .field("LoadingAd_Splash", &AdsManager::LoadingAd_Splash)
        .field("isShowBanner_mRec_BG", &AdsManager::isShowBanner_mRec_BG)
        .field("bannerBack", &AdsManager::bannerBack)
        .field("mRecBack", &AdsManager::mRecBack)
        .field("applovin_SDK_key", &AdsManager::applovin_SDK_key)
        .field("applovin_AppopenAd_Id", &AdsManager::applovin_AppopenAd_Id)
        .field("applovin_Banner_Id", &AdsManager::applovin_Banner_Id)
        .field("applovin_mRecBanner_Id", &AdsManager::applovin_mRecBanner_Id)
        .field("applovin_Interstitial_Id", &AdsManager::applovin_Interstitial_Id)
        .field("applovin_RewardedVideo_Id", &AdsManager::applovin_RewardedVideo_Id)
        .field("applovin_BannerPosition", &AdsManager::applovin_BannerPosition)
        .enumField("applovin_mRecBanner_Position", &AdsManager::applovin_mRecBanner_Position, positionNames())
        .field("rateUsLink", &AdsManager::rateUsLink)
        .field("moreAppsLink", &AdsManager::moreAppsLink)
        .field("PrivacyPolicyURL", &AdsManager::PrivacyPolicyURL);
    f.call("LoadNextScene", &AdsManager::LoadNextScene)
        .call("RecheckInternetConnection", &AdsManager::RecheckInternetConnection)
        .call("RateUs", &AdsManager::RateUs)
        .call("MoreApps", &AdsManager::MoreApps)
        .call("PrivacyPolicy", &AdsManager::PrivacyPolicy)
        .call("DestroyAllAds", &AdsManager::DestroyAllAds)
        .call("HideAllBanner", &AdsManager::HideAllBanner)
        .call("Show_mRecBanner", &AdsManager::Show_mRecBanner)
        .call("Hide_mRecBanner", &AdsManager::Hide_mRecBanner)
        .call("RequestRewardedVideo", &AdsManager::RequestRewardedVideo)
        .call("ShowAppOpenAd", &AdsManager::ShowAppOpenAd);
}

AdMediation& AdsManager::sdk() { return AdMediation::current(); }

// ---- life cycle

AdsManager* AdsManager::instance() {
    if (Instance) return Instance;
    engine::GameObject* made = engine::Resources::instantiate("Adsmanager");
    if (made) made->dontDestroyOnLoad();
    // The new component's onAwake sets Instance, so a null here means the template was missing or
    // held no manager.
    if (!Instance) {
        // A missing or broken template must not leave the callers without a manager: the
        // defaults serve (no backgrounds, no dialog) and adverts still load.
        engine::Log::error("the Adsmanager template holds no AdsManager; using a bare one");
        engine::GameObject* bare = engine::GameObject::create("Adsmanager");
        bare->dontDestroyOnLoad();
        bare->addComponent<AdsManager>();
    }
    return Instance;
}

void AdsManager::onAwake() {
    // The first copy wins. A later one destroys its whole game object and leaves Instance
    // untouched.
    if (Instance && Instance != this) {
        engine::GameObject::destroy(&gameObject());
        return;
    }
    Instance = this;
    gameObject().dontDestroyOnLoad();
}

void AdsManager::onDestroy() {
    // The test matters when a duplicate dies: without it, the surviving manager would be lost to
    // its callers.
    if (Instance == this) Instance = nullptr;
}

void AdsManager::onStart() {
    if (Instance != this) return;  // a second copy, destroyed at the end of this frame
    // Offline, nothing is initialized here; start-up then begins when
    // CheckForInternetNonAvailbilityDialoge is called with false or when RecheckInternetConnection
    // succeeds.
    if (CheckInternetStatus()) {
        Logs("internet available load ads now");
        StartInitializationProcessOfAds();
    } else {
        Logs("internet not available show dialoge to user");
        CheckForInternetNonAvailbilityDialoge(true);
    }
}

bool AdsManager::CheckInternetStatus() {
    // With checking switched off the device counts as online, so the dialog is not opened for lack
    // of a connection.
    if (!checkInternetConnection) return true;
    using engine::sdk::NetworkReachability;
    switch (engine::sdk::Reachability::current()) {
        case NetworkReachability::NotReachable:
            Logs("Not reachable");
            return false;
        case NetworkReachability::ReachableViaCarrierDataNetwork:
            Logs("Reachable via carrier");
            return true;
        case NetworkReachability::ReachableViaLocalAreaNetwork:
            Logs("Reachable via wifi");
            return true;
        // An unrecognized state counts as online, so it cannot hold up start-up.
        default:
            Logs("Default internet status true");
            return true;
    }
}

void AdsManager::StartInitializationProcessOfAds() {
    SetBannerImageSize();
    InitAds();
    // Several paths lead here, and some can run while the SDK is still starting. A scene load
    // already pending keeps its original time instead of being scheduled twice.
    if (!isInvoking("LoadNextScene")) {
        invoke("LoadNextScene", sceneLoadDelayTime);
        sceneLoadScheduledAt_ = engine::Time::time();
    }
}

// Gives the share of the scene delay that has passed, or nothing before a load is scheduled. With
// a delay of 8 s, 2 s of waiting gives 0.25, and the result stays at 1 once the delay is over.
std::optional<float> AdsManager::sceneLoadProgress() const {
    if (!sceneLoadScheduledAt_) return std::nullopt;
    // Also keeps the division below away from a zero delay.
    if (sceneLoadDelayTime <= 0.0f) return 1.0f;
    const double waited = engine::Time::time() - *sceneLoadScheduledAt_;
    return static_cast<float>(std::clamp(waited / sceneLoadDelayTime, 0.0, 1.0));
}

void AdsManager::InitAds() {
    Logs("InitApplovin At Adsmanager");
    // Connected before initializeSdk, so that a notice raised during that call still reaches the
    // handler. The lambda holds this, so the connection must not outlive the manager.
    sdkInitializedSubscriptions_.push_back(sdk().SdkInitialized.connect(
        [this](const engine::sdk::SdkConfiguration& configuration) { onSdkInitialized(configuration); }));
    sdk().setSdkKey(applovin_SDK_key);
    sdk().initializeSdk();
}

void AdsManager::onSdkInitialized(const engine::sdk::SdkConfiguration& configuration) {
    if (isTestingAds) sdk().showMediationDebugger();
    // Consent is settled before the first load request goes out.
    settleConsent(configuration);
    // Requested ahead of the timed steps, which gives the advert about six seconds to load before
    // initallAds tries to show it.
    LoadAppOpenAd();
    startSequence(initallAds());
}

void AdsManager::settleConsent(const engine::sdk::SdkConfiguration& configuration) {
    // The dialog appears where it applies or is forced, and then just for a player without
    // recorded consent. In the remaining cases consent is set to true without asking.
    const bool considerDialog =
        configuration.consentDialogState == engine::sdk::ConsentDialogState::Applies || ForceUseGDPRDialoge;
    if (considerDialog && !sdk().hasUserConsent())
        sdk().showConsentDialog();
    else
        sdk().setHasUserConsent(true);
}

// Spreads the work over real time, counted from SDK initialization: banners at 2 s, the MREC at 3
// s, interstitials from 4 s, the app-open advert at 6 s and the rewarded video at 8 s.
engine::Sequence AdsManager::initallAds() {
    co_await engine::waitRealSeconds(2.0f);
    Initialize_Banner();
    co_await engine::waitRealSeconds(1.0f);
    InitializeMRecAds();
    co_await engine::waitRealSeconds(1.0f);
    // Started, not awaited: the interstitial loads run alongside the steps that follow.
    startSequence(Request_Interstitial());
    co_await engine::waitRealSeconds(2.0f);
    ShowAppOpenAd();
    co_await engine::waitRealSeconds(2.0f);
    RequestRewardedVideo();
}

void AdsManager::LoadNextScene() {
    // Leaves the start scene and does nothing elsewhere, so a delayed call that fires after the
    // scene has changed cannot skip a level of the build order.
    if (engine::SceneManager::activeSceneIndex() == 0)
        engine::SceneManager::loadScene(engine::SceneManager::activeSceneIndex() + 1);
}

// ---- connectivity dialog

void AdsManager::setActive(engine::GameObject* object, bool on) {
    // The dialog, splash and backgrounds are optional; an unset one is skipped here, so callers
    // need no check of their own.
    if (object) object->setActive(on);
}

void AdsManager::CheckForInternetNonAvailbilityDialoge(bool isActive) {
    setActive(internetStatusDialoge, isActive);
    // Closing the dialog doubles as the retry of a start-up that was held back offline. Once the
    // SDK is initialized, closing just hides it.
    if (!isActive && !sdk().isInitialized()) {
        Logs("sdk not initialized");
        StartInitializationProcessOfAds();
    }
}

// Checks twice, because a connection may take a moment to return. With a delay of 1 the checks
// fall at 1 s and 4 s of game time, and each one opens or closes the dialog to match.
engine::Sequence AdsManager::CheckForInternetNonAvailbilityDialoge_WithDelay(float delay) {
    co_await engine::waitSeconds(delay);
    CheckForInternetNonAvailbilityDialoge(!CheckInternetStatus());
    co_await engine::waitSeconds(3.0f);
    CheckForInternetNonAvailbilityDialoge(!CheckInternetStatus());
}

void AdsManager::RecheckInternetConnection(engine::GameObject* connected) {
    // Still offline: the dialog and its indicator stay as they are.
    if (!CheckInternetStatus()) return;
    if (!sdk().isInitialized()) StartInitializationProcessOfAds();
    showIndicator(connected, true);
    // Leaves the "CONNECTED" state visible for a second before the dialog closes.
    startSequence(internetDialogeDisable(engine::ObjectRef(connected)));
}

void AdsManager::showIndicator(engine::GameObject* connected, bool isConnected) {
    if (!connected) return;
    service_ui::setImageColor(connected, isConnected ? kConnectedPlate : kNotConnectedPlate);
    // The indicator's child order is fixed: child 0 is the mark shown while offline, child 1 the
    // text label.
    if (engine::GameObject* mark = connected->child(0)) mark->setActive(!isConnected);
    if (engine::GameObject* label = connected->child(1)) {
        service_ui::setTextColor(label, isConnected ? kConnectedText : kNotConnectedText);
        service_ui::setText(label, isConnected ? "CONNECTED" : "NOT CONNECTED!");
    }
}

engine::Sequence AdsManager::internetDialogeDisable(engine::ObjectRef connected) {
    // This object outlives scenes; the indicator a button passed in may not (a scene change
    // during the wait frees it), so it is held checked.
    co_await engine::waitRealSeconds(1.0f);
    CheckForInternetNonAvailbilityDialoge(false);
    // Put back to the offline look, ready for the next time the dialog opens. A freed indicator
    // comes back as null and is skipped.
    showIndicator(connected.get(), false);
}

// ---- the MREC's background follows the MREC

void AdsManager::onLateUpdate() {
    // Placed again each frame while visible, so the background follows changes of slot or screen.
    if (Instance == this && mRecBack && mRecBack->activeSelf()) placeMRecBack();
}

void AdsManager::placeMRecBack() {
    auto* r = mRecBack->getComponent<engine::ui::RectTransform>();
    if (!r) return;
    const float dpi = engine::Input::screenDpi();
    const float side = dipToPixels(dpi, 250.0f);
    // Scaled as the MREC (300 x 250) is scaled to fit the slot, so it stays behind it.
    const engine::Vec2 mrec{dipToPixels(dpi, 300.0f), side};
    if (const std::optional<engine::sdk::MRecSlot::Box> box = engine::sdk::MRecSlot::place(mrec)) {
        // At 320 dpi the side is 500 pixels and the MREC 600 wide, so a box 300 wide gives a fit
        // of 0.5 and a 250-pixel square. A reported dpi of 0 makes the width 0, and the fit falls
        // back to 1 instead of dividing by it.
        const float fit = mrec.x > 0.0f ? box->size.x / mrec.x : 1.0f;
        r->setAnchors({0, 0}, {0, 0});
        r->setPivot({0.5f, 0.5f});
        r->setAnchoredPosition(box->center);
        r->setSizeDelta({std::floor(side * fit), std::floor(side * fit)});
        return;
    }
    // No slot to follow: using one point as both anchor and pivot pins the unscaled square to the
    // MREC's configured screen position.
    const engine::Vec2 anchor = engine::sdk::screenAnchor(applovin_mRecBanner_Position);
    r->setAnchors(anchor, anchor);
    r->setPivot(anchor);
    r->setAnchoredPosition({0, 0});
    r->setSizeDelta({side, side});
}

// ---- focus

void AdsManager::onApplicationFocus(bool focused) {
    if (Instance != this) return;
    Logs(std::string("application focus status : ") + (focused ? "True" : "False"));
    if (!focused) {
        didBecomeUnfocused = true;
        timeAppBecameUnfocused = engine::sdk::WallClock::now();
        return;
    }
    // The first focus gain may come before any loss; without this test the absence would be
    // measured from a time that was not recorded.
    if (didBecomeUnfocused) {
        const auto away = engine::sdk::WallClock::now() - timeAppBecameUnfocused;
        // The seconds component of the absence (0 to 59), not its total length.
        const auto secondsComponent = std::chrono::duration_cast<std::chrono::seconds>(away).count() % 60;
        Logs("span : " + std::to_string(secondsComponent));
        // An absence of 45 s passes the test. One of 75 s leaves a seconds component of 15 and
        // does not.
        if (secondsComponent > 30) ShowAppOpenAd();
    }
    // The connection may have changed while the game was away, so it is checked after short and
    // long absences alike.
    startSequence(CheckForInternetNonAvailbilityDialoge_WithDelay(1.0f));
}

// ---- links and logging

void AdsManager::RateUs() { engine::sdk::WebLinks::open(rateUsLink); }
void AdsManager::MoreApps() { engine::sdk::WebLinks::open(moreAppsLink); }
void AdsManager::PrivacyPolicy() { engine::sdk::WebLinks::open(PrivacyPolicyURL); }

void AdsManager::Logs(const std::string& log) const {
    if (debugLogEnable) engine::Log::write(log);
}

void AdsManager::DestroyAllAds() {
    Logs("Destroy All Ads");
    for (const std::string& id : applovin_Banner_Id) sdk().destroyBanner(id);
    sdk().destroyMRec(applovin_mRecBanner_Id);
    // The backgrounds are separate scene objects that the SDK does not know, so they have to be
    // hidden here.
    if (isShowBanner_mRec_BG) {
        setActive(mRecBack, false);
        setActive(bannerBack, false);
    }
}

// ---- placements

void AdsManager::raiseImpression(const char* label) {
    // Callers raise this right after asking for an advert, so it marks a request to show and not a
    // report from the SDK that the advert appeared. For an interstitial behind the splash it comes
    // about a second early.
    if (AdImpression_FireBaseEvent.handlerCount() > 0) AdImpression_FireBaseEvent.raise(label);
}

void AdsManager::SetBannerImageSize() {
    if (!isShowBanner_mRec_BG) return;
    const float dpi = engine::Input::screenDpi();
    // At 160 dpi units equal pixels, giving 320 by 40; at 240 dpi the same plate is 480 by 60.
    service_ui::setSize(bannerBack, {dipToPixels(dpi, 320.0f), dipToPixels(dpi, 40.0f)});
    service_ui::setSize(mRecBack, {dipToPixels(dpi, 250.0f), dipToPixels(dpi, 250.0f)});
}

// Looks up the configured name at the banner's index. A short list or an unknown name falls back
// to BottomCenter, and the log line is written even with debugLogEnable off.
AdViewPosition AdsManager::bannerPosition(size_t index) const {
    if (index < applovin_BannerPosition.size()) {
        if (auto p = engine::sdk::positionFromName(applovin_BannerPosition[index])) return *p;
        engine::Log::write("AdsManager: unknown banner position \"" + applovin_BannerPosition[index] +
                           "\"; using BottomCenter");
    } else {
        engine::Log::write("AdsManager: no position for banner " + std::to_string(index) +
                           "; using BottomCenter");
    }
    return AdViewPosition::BottomCenter;
}

void AdsManager::Initialize_Banner() {
    Logs("Initialize Applovin Banner At Adsmanager");
    // Ids and positions are parallel lists: entry i of one belongs to entry i of the other, so
    // reorder them together.
    for (size_t i = 0; i < applovin_Banner_Id.size(); ++i) {
        const std::string& id = applovin_Banner_Id[i];
        sdk().createBanner(id, bannerPosition(i));
        sdk().setBannerExtraParameter(id, "adaptive_banner", "true");
        sdk().setBannerBackgroundColor(id, engine::Color::clear());
    }
}

void AdsManager::ShowBanner() { ShowBanner(0); }

void AdsManager::ShowBanner(int index) {
    if (index < 0 || static_cast<size_t>(index) >= applovin_Banner_Id.size()) {
        Logs("Index Out of bounds");
        return;
    }
    Logs("Show Applovin Banner At Adsmanager");
    sdk().showBanner(applovin_Banner_Id[static_cast<size_t>(index)]);
    raiseImpression("Banner");
    // One background serves whichever banner is shown.
    if (isShowBanner_mRec_BG) setActive(bannerBack, true);
}

void AdsManager::HideBanner() {
    Logs("Hide Applovin Banner At Adsmanager");
    if (!applovin_Banner_Id.empty()) sdk().hideBanner(applovin_Banner_Id[0]);
    if (isShowBanner_mRec_BG) setActive(bannerBack, false);
}

void AdsManager::HideBanner(int index) {
    Logs("Hide Applovin Banner At Adsmanager");
    if (index >= 0 && static_cast<size_t>(index) < applovin_Banner_Id.size())
        sdk().hideBanner(applovin_Banner_Id[static_cast<size_t>(index)]);
    // Runs for an index out of range too: no banner is hidden then, but the shared background
    // still goes.
    if (isShowBanner_mRec_BG) setActive(bannerBack, false);
}

void AdsManager::HideAllBanner() {
    Logs("Hide Applovin Banner At Adsmanager");
    for (const std::string& id : applovin_Banner_Id) {
        sdk().hideBanner(id);
        if (isShowBanner_mRec_BG) setActive(bannerBack, false);
    }
}

void AdsManager::InitializeMRecAds() {
    Logs("Initialize Applovin mRecBanner At Adsmanager");
    sdk().createMRec(applovin_mRecBanner_Id, applovin_mRecBanner_Position);
}

void AdsManager::Show_mRecBanner() {
    Logs("Show Applovin mRecBanner At Adsmanager");
    sdk().showMRec(applovin_mRecBanner_Id);
    raiseImpression("MRect");
    // Once active, the background is positioned by onLateUpdate.
    if (isShowBanner_mRec_BG) setActive(mRecBack, true);
}

void AdsManager::Hide_mRecBanner() {
    Logs("Hide Applovin mRecBanner At Adsmanager");
    sdk().hideMRec(applovin_mRecBanner_Id);
    if (isShowBanner_mRec_BG) setActive(mRecBack, false);
}

engine::Sequence AdsManager::Request_Interstitial() {
    Logs("Request Applovin Interstitial At Adsmanager");
    // The loop is suspended between loads, and a change to the field meanwhile would invalidate a
    // loop running over it directly.
    const std::vector<std::string> ids = applovin_Interstitial_Id;  // read once, at the start
    for (const std::string& id : ids) {
        // The wait comes before each load, so three ids load about 1, 2 and 3 s after the start.
        co_await engine::waitRealSeconds(1.0f);
        Logs("loading Applovin Interstitial id : " + id);
        sdk().loadInterstitial(id);
    }
}

void AdsManager::Request_Interstitial(const std::string& adUnit) {
    Logs("Request Applovin Interstitial At Adsmanager ");
    sdk().loadInterstitial(adUnit);
}

// Both callers have checked readiness already. With the splash on, the advert follows a second
// later from showInterStatial; otherwise it is requested at once.
void AdsManager::showInterstitialNowOrAfterSplash(const std::string& id) {
    if (isShowLoadingAdSplash) {
        setActive(LoadingAd_Splash, true);
        startSequence(showInterStatial(id));
    } else {
        sdk().showInterstitial(id, "", "");
    }
}

void AdsManager::ShowInterstitial() {
    Logs("ShowAppLovin Interstitial At Adsmanager");
    // The empty test must come first, since the second half reads element 0.
    if (applovin_Interstitial_Id.empty() || !sdk().isInterstitialReady(applovin_Interstitial_Id[0])) {
        Logs("ShowAppLovin Interstitial is Not ready");
        return;
    }
    Logs("ShowAppLovin Interstitial is ready");
    showInterstitialNowOrAfterSplash(applovin_Interstitial_Id[0]);
    raiseImpression("Interstitial");
}

void AdsManager::ShowInterstitial(int index) {
    Logs("ShowAppLovin Interstitial At Adsmanager");
    if (index < 0 || static_cast<size_t>(index) >= applovin_Interstitial_Id.size()) {
        Logs("Index Out Of Bounds");
        return;
    }
    const std::string id = applovin_Interstitial_Id[static_cast<size_t>(index)];
    if (!sdk().isInterstitialReady(id)) {
        Logs("Applovin Interstitial is not ready yet");
        return;
    }
    Logs("Applovin Interstitial is ready");
    showInterstitialNowOrAfterSplash(id);
    raiseImpression("Interstitial");
}

// Takes the id by value: the sequence resumes after its caller has returned, when a reference
// could be left dangling.
engine::Sequence AdsManager::showInterStatial(std::string id) {
    co_await engine::waitRealSeconds(1.0f);
    // The splash goes just before the advert is requested, so it is not still there when the
    // advert closes.
    setActive(LoadingAd_Splash, false);
    sdk().showInterstitial(id, "", "");
}

void AdsManager::RequestRewardedVideo() {
    Logs("InitApplovin RewardedVideo At Adsmanager");
    sdk().loadRewardedAd(applovin_RewardedVideo_Id);
}

bool AdsManager::CheckRewardedVideoIsAvailable() {
    Logs("Check_ApplovinRewardedVideo At Adsmanager");
    return sdk().isRewardedAdReady(applovin_RewardedVideo_Id);
}

void AdsManager::ShowRewardedVideo(const std::string& placement) {
    Logs("ShowAppLovin Rewarded Video At Adsmanager");
    // Returns without telling the caller, so ask CheckRewardedVideoIsAvailable first when the
    // player needs an answer.
    if (!sdk().isRewardedAdReady(applovin_RewardedVideo_Id)) return;
    sdk().showRewardedAd(applovin_RewardedVideo_Id, placement, "");
    raiseImpression("RewardedVideo");
}

void AdsManager::LoadAppOpenAd() {
    // Connected before the load; each dismissal then leads to the next load, which keeps the cycle
    // going.
    appOpenHiddenSubscriptions_.push_back(
        sdk().AppOpenHidden.connect([this](const std::string& id, const engine::sdk::AdInfo& info) {
            OnAppOpenDismissedEvent(id, info);
        }));
    sdk().loadAppOpenAd(applovin_AppopenAd_Id);
}

void AdsManager::ShowAppOpenAd() {
    if (!sdk().isAppOpenAdReady(applovin_AppopenAd_Id)) {
        Logs("app open ad not  ready yet");
        // Requests an advert for a later call and gives up on this one; nothing waits here for the
        // load to finish.
        sdk().loadAppOpenAd(applovin_AppopenAd_Id);
        return;
    }
    Logs("show app open ad");
    // Clears the banners out of the way first; OnAppOpenDismissedEvent brings the first one back.
    HideAllBanner();
    sdk().showAppOpenAd(applovin_AppopenAd_Id, "", "");
    raiseImpression("AppOpen");
}

void AdsManager::OnAppOpenDismissedEvent(const std::string&, const engine::sdk::AdInfo&) {
    // Shows banner 0, whichever banners were up before the advert.
    ShowBanner();
    sdk().loadAppOpenAd(applovin_AppopenAd_Id);
}
