#pragma once

#include <string>

namespace engine {
class GameObject;
}

/// The level's requests to the ads, analytics and review fronts, in one place. Requests return
/// nothing the level depends on, except whether a rewarded video is ready. The installed
/// implementation forwards to the game's service components; tests may install a recorder.
class LevelServices {
public:
    virtual ~LevelServices() = default;

    virtual void ShowInterstitial() = 0;
    virtual void Show_mRecBanner() = 0;
    virtual void Hide_mRecBanner() = 0;
    /// Plays a rewarded video with no placement; its reward arrives as AdsManager::RewardedVideoComplete.
    virtual void ShowRewardedVideo() = 0;
    /// The store page of the game (the ads manager's setting).
    [[nodiscard]] virtual std::string rateUsLink() = 0;
    [[nodiscard]] virtual bool CheckRewardedVideoIsAvailable() = 0;
    virtual void AnalyticsLevelStart(int level) = 0;
    virtual void AnalyticsLevelComplete(int level) = 0;
    virtual void InAppReview() = 0;

    /// The implementation in use (the forwarding one unless a test installed another).
    [[nodiscard]] static LevelServices& current();
    /// Installs `services` (null: back to the forwarding one). The caller keeps ownership.
    static void install(LevelServices* services);
};
