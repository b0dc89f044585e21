#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/sdk/AdTypes.h"

namespace engine::sdk {

/// How one advert format fills on the local network.
struct AdFormatConfig {
    float fillRate = 1.0f;                                   ///< chance a load succeeds, 0..1
    float loadDelayMin = 0.5f;                               ///< seconds of real time a load takes, at least
    float loadDelayMax = 1.5f;                               ///< and at most
    std::vector<ErrorCode> failureCodes{ErrorCode::NoFill};  ///< a failed load picks one of these
    float retryAfterFailureSeconds = 30.0f;  ///< banners and the MREC reload by themselves after this
};

/// The local advert network's settings (content/ads.json).
struct AdNetworkConfig {
    std::uint64_t seed = 1;         ///< same seed, same fills and failures
    std::string acceptedSdkKey;     ///< initialisation succeeds only with this key (empty: any non-empty key)
    float initDelaySeconds = 1.0f;  ///< real time from initializeSdk to the initialised notification
    ConsentDialogState consentDialogState = ConsentDialogState::DoesNotApply;
    AdFormatConfig banner;
    AdFormatConfig mrec;
    AdFormatConfig interstitial;
    AdFormatConfig rewarded;
    AdFormatConfig appOpen;
    float interstitialCloseAfterSeconds = 3.0f;  ///< the close button appears after this
    float rewardedVideoSeconds = 15.0f;          ///< watching this long earns the reward
    std::string rewardLabel = "coins";
    int rewardAmount = 1;
    double revenuePerImpression = 0.002;  ///< US dollars, reported with each rewarded impression
    std::vector<std::string> creatives{"Your advert here"};  ///< headlines the adverts show, in turn

    /// Reads the settings from JSON text; a failure names the JSON path and what was expected.
    [[nodiscard]] static Result<AdNetworkConfig> parse(const std::string& json);
    /// Reads `path`; on any error logs one line naming the file and returns the defaults.
    [[nodiscard]] static AdNetworkConfig load(const std::string& path);
};

}  // namespace engine::sdk
