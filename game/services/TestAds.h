#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Signal.h"

/// The advert test panel: each operation is bound to one button of a test screen.
class TestAds final : public engine::Component {
public:
    static void describe(engine::Fields<TestAds>& fields);

    void showbanner();
    void showbanner(int index);
    void hidebanner();
    void showmRecbanner();
    void hidemRecbanner();
    void showInterstitial();
    void showInterstitial(int index);
    void showrewardedVideo();
    void showrewardedVideoWithparameter();
    /// Heard on AdsManager::RewardedVideoComplete while enabled.
    void rewardedVideoGrant(const std::string& placement);

private:
    void onEnable() override;
    void onDisable() override;

    engine::Connection reward_;
};
