/*
 * Gives level code one access point for ads, analytics and review requests, and lets the
 * implementation behind it be swapped. Each forwarding call looks its service up afresh, so no
 * service pointer is kept here.
 */
#include "game/mission/LevelServices.h"

#include "game/services/AdsManager.h"
#include "game/services/FireBaseManager.h"
#include "game/services/InAppReviewManager.h"

namespace {

// The game's own fronts: the ads manager and the review prompt make themselves from their
// templates when needed; analytics stays silent until its manager exists.
class ForwardingServices final : public LevelServices {
public:
    void ShowInterstitial() override { AdsManager::instance()->ShowInterstitial(); }
    void Show_mRecBanner() override { AdsManager::instance()->Show_mRecBanner(); }
    void Hide_mRecBanner() override { AdsManager::instance()->Hide_mRecBanner(); }
    void ShowRewardedVideo() override { AdsManager::instance()->ShowRewardedVideo(); }
    std::string rateUsLink() override { return AdsManager::instance()->rateUsLink; }
    bool CheckRewardedVideoIsAvailable() override {
        return AdsManager::instance()->CheckRewardedVideoIsAvailable();
    }
    void AnalyticsLevelStart(int level) override {
        // The analytics instance may be null, so it is tested on each call; an event raised before
        // then is dropped, not queued.
        if (FireBaseManager::instance) FireBaseManager::instance->AnalyticsLevelStart(level);
    }
    void AnalyticsLevelComplete(int level) override {
        if (FireBaseManager::instance) FireBaseManager::instance->AnalyticsLevelComplete(level);
    }
    void InAppReview() override { InAppReviewManager::instance()->InAppReview(); }
};

ForwardingServices forwarding;
LevelServices* installed = nullptr;

}  // namespace

// The choice is made on each call, so a newly installed object is used from the next current() on,
// while a reference taken earlier still names the old one.
LevelServices& LevelServices::current() { return installed ? *installed : forwarding; }

// Only the pointer is stored, so the caller has to install null or another object before
// destroying this one.
void LevelServices::install(LevelServices* services) { installed = services; }
