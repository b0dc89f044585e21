#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/sdk/AdMediation.h"

namespace engine::sdk {

/// A mediation network for tests: it records every request as one line of text and does
/// nothing by itself. The test decides readiness and raises every notification itself.
class ScriptedAdMediation final : public AdMediation {
public:
    struct BannerState {
        AdViewPosition position = AdViewPosition::BottomCenter;
        bool shown = false;
        bool destroyed = false;
        std::map<std::string, std::string> extras;
        Color background = Color::white();
    };

    void setSdkKey(const std::string& key) override;
    void initializeSdk() override;
    [[nodiscard]] bool isInitialized() const override { return initialized; }
    void showMediationDebugger() override;
    [[nodiscard]] bool hasUserConsent() const override { return userConsent; }
    void setHasUserConsent(bool consent) override;
    void showConsentDialog() override;

    void createBanner(const std::string& adUnitId, AdViewPosition position) override;
    void setBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                 const std::string& value) override;
    void setBannerBackgroundColor(const std::string& adUnitId, Color color) override;
    void showBanner(const std::string& adUnitId) override;
    void hideBanner(const std::string& adUnitId) override;
    void destroyBanner(const std::string& adUnitId) override;

    void createMRec(const std::string& adUnitId, AdViewPosition position) override;
    void showMRec(const std::string& adUnitId) override;
    void hideMRec(const std::string& adUnitId) override;
    void destroyMRec(const std::string& adUnitId) override;

    void loadInterstitial(const std::string& adUnitId) override;
    [[nodiscard]] bool isInterstitialReady(const std::string& adUnitId) const override;
    void showInterstitial(const std::string& adUnitId, const std::string& placement,
                          const std::string& customData) override;
    void loadRewardedAd(const std::string& adUnitId) override;
    [[nodiscard]] bool isRewardedAdReady(const std::string& adUnitId) const override;
    void showRewardedAd(const std::string& adUnitId, const std::string& placement,
                        const std::string& customData) override;
    void loadAppOpenAd(const std::string& adUnitId) override;
    [[nodiscard]] bool isAppOpenAdReady(const std::string& adUnitId) const override;
    void showAppOpenAd(const std::string& adUnitId, const std::string& placement,
                       const std::string& customData) override;

    /// Marks the network initialised and raises SdkInitialized with `state`.
    void completeInitialization(ConsentDialogState state = ConsentDialogState::DoesNotApply);

    /// How often `line` was requested, and whether it was at all.
    [[nodiscard]] int count(const std::string& line) const;
    [[nodiscard]] bool called(const std::string& line) const { return count(line) > 0; }
    /// Requests whose line starts with `prefix`, in order.
    [[nodiscard]] std::vector<std::string> callsStartingWith(const std::string& prefix) const;

    // Scripted state, read and written by the test.
    std::vector<std::string> calls;  // "loadInterstitial inter-1", "showRewardedAd rw giftbox" ...
    std::string sdkKey;
    bool initialized = false;
    bool userConsent = false;
    std::map<std::string, BannerState> banners;
    std::map<std::string, BannerState> mrecs;
    std::set<std::string> readyInterstitials;
    std::set<std::string> readyRewarded;
    std::set<std::string> readyAppOpen;

private:
    void record(std::string line) { calls.push_back(std::move(line)); }
};

}  // namespace engine::sdk
