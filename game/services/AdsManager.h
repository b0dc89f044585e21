#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Signal.h"
#include "engine/sdk/AdTypes.h"
#include "engine/sdk/WallClock.h"

namespace engine::sdk {
class AdMediation;
}

/// The game's single front to the advert mediation network. Lives on the start-up scene's
/// persistent object (or is made from the "Adsmanager" template on first use); checks
/// connectivity, initialises the network, loads every format in a timed order after it is
/// ready, leaves the start-up scene after `sceneLoadDelayTime`, shows an app-open advert after
/// an absence, and offers every advert placement to the other screens.
class AdsManager final : public engine::Component {
public:
    static void describe(engine::Fields<AdsManager>& fields);

    /// The single manager; made from the "Adsmanager" template (kept across scene loads) when
    /// none exists yet. Never null.
    [[nodiscard]] static AdsManager* instance();

    /// Raised with the advert's placement when a rewarded video grants its reward.
    static engine::Signal<std::string> RewardedVideoComplete;
    /// Raised with a format label ("Banner", "MRect", ...) on every show request.
    static engine::Signal<std::string> AdImpression_FireBaseEvent;

    // Life cycle and connectivity.
    [[nodiscard]] bool CheckInternetStatus();
    void StartInitializationProcessOfAds();
    void InitAds();
    void CheckForInternetNonAvailbilityDialoge(bool isActive);
    /// Re-checks connectivity after `delay` s and again 3 s later (game time).
    engine::Sequence CheckForInternetNonAvailbilityDialoge_WithDelay(float delay);
    /// The no-internet dialog's retry button; `connected` is its connection indicator.
    void RecheckInternetConnection(engine::GameObject* connected);
    /// Leaves the start-up scene (build index 0) for the main menu; elsewhere nothing.
    void LoadNextScene();
    /// How far the wait for LoadNextScene has come, 0 to 1 (game time since it was scheduled
    /// over `sceneLoadDelayTime`); empty while nothing is scheduled (offline at start).
    [[nodiscard]] std::optional<float> sceneLoadProgress() const;
    void RateUs();
    void MoreApps();
    void PrivacyPolicy();
    /// Writes `log` when `debugLogEnable` is on.
    void Logs(const std::string& log) const;
    void DestroyAllAds();

    // Placements.
    /// Sizes the banner and MREC backgrounds to the adverts at the screen's dpi.
    void SetBannerImageSize();
    void Initialize_Banner();
    void ShowBanner();
    void ShowBanner(int index);
    void HideBanner();
    void HideBanner(int index);
    void HideAllBanner();
    void InitializeMRecAds();
    void Show_mRecBanner();
    void Hide_mRecBanner();
    /// Loads every interstitial ad unit, one a second (real time).
    engine::Sequence Request_Interstitial();
    void Request_Interstitial(const std::string& adUnit);
    void ShowInterstitial();
    void ShowInterstitial(int index);
    /// The loading-ad splash for 1 s of real time, then the interstitial `id`.
    engine::Sequence showInterStatial(std::string id);
    void RequestRewardedVideo();
    [[nodiscard]] bool CheckRewardedVideoIsAvailable();
    void ShowRewardedVideo(const std::string& placement = std::string());
    void LoadAppOpenAd();
    void ShowAppOpenAd();
    void OnAppOpenDismissedEvent(const std::string& adUnitId, const engine::sdk::AdInfo& adInfo);

    /// The connection indicator's looks: a pale plate with strong text, green or red.
    static constexpr engine::Color kConnectedPlate{0.80f, 0.95f, 0.80f, 1.0f};
    static constexpr engine::Color kConnectedText{0.0f, 0.55f, 0.0f, 1.0f};
    static constexpr engine::Color kNotConnectedPlate{1.0f, 0.85f, 0.85f, 1.0f};
    static constexpr engine::Color kNotConnectedText{0.85f, 0.0f, 0.0f, 1.0f};

    // Designer fields, in declaration order.
    bool isTestingAds = false;
    bool debugLogEnable = false;
    bool ForceUseGDPRDialoge = false;
    float sceneLoadDelayTime = 14.0f;
    bool checkInternetConnection = false;
    engine::GameObject* internetStatusDialoge = nullptr;
    bool isShowLoadingAdSplash = true;
    engine::GameObject* LoadingAd_Splash = nullptr;
    bool isShowBanner_mRec_BG = true;
    engine::GameObject* bannerBack = nullptr;
    engine::GameObject* mRecBack = nullptr;
    std::string applovin_SDK_key;
    std::string applovin_AppopenAd_Id;
    std::vector<std::string> applovin_Banner_Id;
    std::string applovin_mRecBanner_Id;
    std::vector<std::string> applovin_Interstitial_Id;
    std::string applovin_RewardedVideo_Id;
    std::vector<std::string> applovin_BannerPosition;  // position names, index for index with the ids
    engine::sdk::AdViewPosition applovin_mRecBanner_Position = engine::sdk::AdViewPosition::CenterLeft;
    std::string rateUsLink;
    std::string moreAppsLink;
    std::string PrivacyPolicyURL;

    // Internal state.
    bool didBecomeUnfocused = false;
    engine::sdk::WallClock::TimePoint timeAppBecameUnfocused{};

private:
    static AdsManager* Instance;

    void onAwake() override;
    void onStart() override;
    void onDestroy() override;
    void onApplicationFocus(bool focused) override;
    void onLateUpdate() override;

    void onSdkInitialized(const engine::sdk::SdkConfiguration& configuration);
    void settleConsent(const engine::sdk::SdkConfiguration& configuration);
    engine::Sequence initallAds();
    engine::Sequence internetDialogeDisable(engine::ObjectRef connected);
    void showIndicator(engine::GameObject* connected, bool isConnected);
    void showInterstitialNowOrAfterSplash(const std::string& id);
    /// Keeps the MREC's background under the MREC: in the screen's MREC slot, or at its anchor.
    void placeMRecBack();
    void raiseImpression(const char* label);
    void setActive(engine::GameObject* object, bool on);
    [[nodiscard]] engine::sdk::AdViewPosition bannerPosition(size_t index) const;
    [[nodiscard]] static engine::sdk::AdMediation& sdk();

    std::vector<engine::Connection> sdkInitializedSubscriptions_;  // one per InitAds call
    std::vector<engine::Connection> appOpenHiddenSubscriptions_;   // one per LoadAppOpenAd call
    std::optional<double> sceneLoadScheduledAt_;                   // game time LoadNextScene was scheduled at
};
