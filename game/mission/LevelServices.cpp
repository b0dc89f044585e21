#include "game/mission/LevelServices.h"

namespace {

class ForwardingServices final : public LevelServices {
public:
    void ShowInterstitial() override {}
    void Show_mRecBanner() override {}
    bool CheckRewardedVideoIsAvailable() override { return false; }
    void AnalyticsLevelStart(int /*level*/) override {}
    void AnalyticsLevelComplete(int /*level*/) override {}
    void InAppReview() override {}
};

ForwardingServices forwarding;
LevelServices* installed = nullptr;

}  // namespace

LevelServices& LevelServices::current() { return installed ? *installed : forwarding; }

void LevelServices::install(LevelServices* services) { installed = services; }
