#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Signal.h"
#include "engine/sdk/AdTypes.h"

/// Listens to the mediation network's advert notifications while enabled: logs each, reloads an
/// interstitial or the rewarded video once it closed or failed to show, retries failed loads
/// with a back-off of 2, 4, ... 64 s, and turns the reward into AdsManager::RewardedVideoComplete.
class ApplovinCustomEvents final : public engine::Component {
public:
    static void describe(engine::Fields<ApplovinCustomEvents>& fields);

    void On_Banner_AdLoadedEvent(const std::string& adUnitId, const engine::sdk::AdInfo& adInfo);
    void On_Banner_AdLoadedFailedEvent(const std::string& adUnitId, const engine::sdk::ErrorInfo& errorInfo);
    void On_mRecBanner_AdLoadedEvent(const std::string& adUnitId, const engine::sdk::AdInfo& adInfo);
    void On_mRecBanner_AdLoadedFailedEvent(const std::string& adUnitId,
                                           const engine::sdk::ErrorInfo& errorInfo);
    void OnInterstitialLoadedEvent(const std::string& adUnitId, const engine::sdk::AdInfo& adInfo);
    void OnInterstitialLoadFailedEvent(const std::string& adUnitId, const engine::sdk::ErrorInfo& errorInfo);
    void OnInterstitialDisplayedEvent(const std::string& adUnitId, const engine::sdk::AdInfo& adInfo);
    void OnInterstitialClickedEvent(const std::string& adUnitId, const engine::sdk::AdInfo& adInfo);
    void OnInterstitialHiddenEvent(const std::string& adUnitId, const engine::sdk::AdInfo& adInfo);
    void OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId,
                                              const engine::sdk::ErrorInfo& errorInfo,
                                              const engine::sdk::AdInfo& adInfo);
    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const engine::sdk::AdInfo& adInfo);
    void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const engine::sdk::ErrorInfo& errorInfo);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const engine::sdk::AdInfo& adInfo);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const engine::sdk::AdInfo& adInfo);
    void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const engine::sdk::AdInfo& adInfo);
    void OnRewardedAdHiddenEvent(const std::string& adUnitId, const engine::sdk::AdInfo& adInfo);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId,
                                          const engine::sdk::ErrorInfo& errorInfo,
                                          const engine::sdk::AdInfo& adInfo);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const engine::sdk::Reward& reward,
                                         const engine::sdk::AdInfo& adInfo);

    /// Reloads `adUnit` after `delay` seconds of real time.
    engine::Sequence requestInterstital(std::string adUnit, float delay);
    /// Reloads the rewarded video; called by name after a game-time delay.
    void requestRewardedVideo();

    int interstitialRetryAttempt = 0;  // interstitial load failures since the last success, all units
    int rewardedRetryAttempt = 0;      // rewarded load failures since the last success

private:
    void onEnable() override;
    void onDisable() override;
    static void Logs(const std::string& line);
    [[nodiscard]] static float backOffSeconds(int attempt);

    std::vector<engine::Connection> subscriptions_;  // the eighteen handlers, in subscription order
};
