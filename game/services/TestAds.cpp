/*
 * Forwards the calls of a test panel straight to the ads manager and logs the rewards that come
 * back. The reward path is separate from the calls: onEnable() subscribes to the manager's
 * completion signal and onDisable() ends the subscription.
 */
#include "game/services/TestAds.h"

#include "engine/core/Log.h"
#include "game/services/AdsManager.h"

void TestAds::describe(engine::Fields<TestAds>& f) {
    // The casts pick one overload each, and the index versions get an "At" name so that both can
    // be told apart by name.
    f.call("showbanner", static_cast<void (TestAds::*)()>(&TestAds::showbanner))
        .call("showbannerAt", static_cast<void (TestAds::*)(int)>(&TestAds::showbanner))
        .call("hidebanner", &TestAds::hidebanner)
        .call("showmRecbanner", &TestAds::showmRecbanner)
        .call("hidemRecbanner", &TestAds::hidemRecbanner)
        .call("showInterstitial", static_cast<void (TestAds::*)()>(&TestAds::showInterstitial))
        .call("showInterstitialAt", static_cast<void (TestAds::*)(int)>(&TestAds::showInterstitial))
        .call("showrewardedVideo", &TestAds::showrewardedVideo)
        .call("showrewardedVideoWithparameter", &TestAds::showrewardedVideoWithparameter);
}

void TestAds::onEnable() {
    // The handler captures this panel, so the connection is kept in order to be cut in
    // onDisable().
    reward_ =
        AdsManager::RewardedVideoComplete.connect([this](const std::string& p) { rewardedVideoGrant(p); });
}

void TestAds::onDisable() { reward_.disconnect(); }

void TestAds::showbanner() { AdsManager::instance()->ShowBanner(); }
void TestAds::showbanner(int index) { AdsManager::instance()->ShowBanner(index); }
void TestAds::hidebanner() { AdsManager::instance()->HideAllBanner(); }
void TestAds::showmRecbanner() { AdsManager::instance()->Show_mRecBanner(); }
void TestAds::hidemRecbanner() { AdsManager::instance()->Hide_mRecBanner(); }
void TestAds::showInterstitial() { AdsManager::instance()->ShowInterstitial(); }
void TestAds::showInterstitial(int index) { AdsManager::instance()->ShowInterstitial(index); }
void TestAds::showrewardedVideo() { AdsManager::instance()->ShowRewardedVideo(); }
void TestAds::showrewardedVideoWithparameter() { AdsManager::instance()->ShowRewardedVideo("giftbox"); }

// Runs for each completion signalled while the panel is enabled, whether or not the panel asked
// for that video.
void TestAds::rewardedVideoGrant(const std::string& placement) {
    engine::Log::write("Reward granted with parameter : " + placement);
}
