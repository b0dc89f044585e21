#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/sdk/AdTypes.h"

namespace engine::sdk {

/// The advert mediation service the game codes against: initialisation and consent, banners,
/// one MREC, interstitials, one rewarded ad and an app-open ad, and their notifications.
/// Requests return at once; outcomes arrive later as notifications, always on the main thread.
/// The game reaches the installed implementation through current().
class AdMediation {
public:
    AdMediation() = default;
    AdMediation(const AdMediation&) = delete;
    AdMediation& operator=(const AdMediation&) = delete;
    virtual ~AdMediation();

    /// The installed network. When none was installed, an inert one that never initialises.
    [[nodiscard]] static AdMediation& current();
    /// Makes `network` the one current() returns (null: back to the inert one).
    static void install(std::shared_ptr<AdMediation> network);

    // Initialisation and consent.
    /// The key checked by initializeSdk(); set before it.
    virtual void setSdkKey(const std::string& key) = 0;
    /// Asks the network to initialise; `SdkInitialized` follows when it is ready.
    virtual void initializeSdk() = 0;
    [[nodiscard]] virtual bool isInitialized() const = 0;
    /// Opens the network's diagnostic screen.
    virtual void showMediationDebugger() = 0;
    [[nodiscard]] virtual bool hasUserConsent() const = 0;
    virtual void setHasUserConsent(bool consent) = 0;
    /// Shows the user service's consent dialog; its answer is recorded by the network itself.
    virtual void showConsentDialog() = 0;

    // Banners, by ad unit id.
    virtual void createBanner(const std::string& adUnitId, AdViewPosition position) = 0;
    virtual void setBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                         const std::string& value) = 0;
    virtual void setBannerBackgroundColor(const std::string& adUnitId, Color color) = 0;
    virtual void showBanner(const std::string& adUnitId) = 0;
    virtual void hideBanner(const std::string& adUnitId) = 0;
    virtual void destroyBanner(const std::string& adUnitId) = 0;

    // The MREC (300 × 250 medium rectangle).
    virtual void createMRec(const std::string& adUnitId, AdViewPosition position) = 0;
    virtual void showMRec(const std::string& adUnitId) = 0;
    virtual void hideMRec(const std::string& adUnitId) = 0;
    virtual void destroyMRec(const std::string& adUnitId) = 0;

    // Full-screen formats. `placement` and `customData` may be empty.
    virtual void loadInterstitial(const std::string& adUnitId) = 0;
    [[nodiscard]] virtual bool isInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void showInterstitial(const std::string& adUnitId, const std::string& placement,
                                  const std::string& customData) = 0;
    virtual void loadRewardedAd(const std::string& adUnitId) = 0;
    [[nodiscard]] virtual bool isRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void showRewardedAd(const std::string& adUnitId, const std::string& placement,
                                const std::string& customData) = 0;
    virtual void loadAppOpenAd(const std::string& adUnitId) = 0;
    [[nodiscard]] virtual bool isAppOpenAdReady(const std::string& adUnitId) const = 0;
    virtual void showAppOpenAd(const std::string& adUnitId, const std::string& placement,
                               const std::string& customData) = 0;

    // Notifications. Arguments: ad unit id first, then what the event carries.
    Signal<SdkConfiguration> SdkInitialized;

    Signal<std::string, AdInfo> BannerLoaded;
    Signal<std::string, ErrorInfo> BannerLoadFailed;
    Signal<std::string, AdInfo> BannerClicked;
    Signal<std::string, AdInfo> MRecLoaded;
    Signal<std::string, ErrorInfo> MRecLoadFailed;
    Signal<std::string, AdInfo> MRecClicked;

    Signal<std::string, AdInfo> InterstitialLoaded;
    Signal<std::string, ErrorInfo> InterstitialLoadFailed;
    Signal<std::string, AdInfo> InterstitialDisplayed;
    Signal<std::string, AdInfo> InterstitialClicked;
    Signal<std::string, AdInfo> InterstitialHidden;
    Signal<std::string, ErrorInfo, AdInfo> InterstitialDisplayFailed;

    Signal<std::string, AdInfo> RewardedLoaded;
    Signal<std::string, ErrorInfo> RewardedLoadFailed;
    Signal<std::string, AdInfo> RewardedDisplayed;
    Signal<std::string, AdInfo> RewardedClicked;
    Signal<std::string, AdInfo> RewardedRevenuePaid;
    Signal<std::string, AdInfo> RewardedHidden;
    Signal<std::string, ErrorInfo, AdInfo> RewardedDisplayFailed;
    Signal<std::string, Reward, AdInfo> RewardedReceivedReward;

    Signal<std::string, AdInfo> AppOpenLoaded;
    Signal<std::string, ErrorInfo> AppOpenLoadFailed;
    Signal<std::string, AdInfo> AppOpenDisplayed;
    Signal<std::string, AdInfo> AppOpenHidden;
    Signal<std::string, ErrorInfo, AdInfo> AppOpenDisplayFailed;
};

}  // namespace engine::sdk
