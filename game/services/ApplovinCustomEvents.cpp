/*
 * Connects the advert network's signals to handlers that log them and, where a new advert is
 * needed, ask AdsManager for one. Each load failure of an interstitial or rewarded video raises
 * that format's counter, which sets the wait before the next request; a successful load puts the
 * counter back to zero. Requests go through AdsManager rather than straight to the network. Banner
 * and MREC signals are logged and nothing more.
 */
#include "game/services/ApplovinCustomEvents.h"

#include <algorithm>
#include <cmath>

#include "engine/sdk/AdMediation.h"
#include "game/services/AdsManager.h"

using engine::sdk::AdInfo;
using engine::sdk::ErrorInfo;

// The call entry is what lets invoke find requestRewardedVideo, so the name given here and the one
// in OnRewardedAdLoadFailedEvent must stay identical.
void ApplovinCustomEvents::describe(engine::Fields<ApplovinCustomEvents>& f) {
    f.field("interstitialRetryAttempt", &ApplovinCustomEvents::interstitialRetryAttempt)
        .field("rewardedRetryAttempt", &ApplovinCustomEvents::rewardedRetryAttempt)
        .call("requestRewardedVideo", &ApplovinCustomEvents::requestRewardedVideo);
}

// Each lambda captures this, so no connection may outlive the component. Passing every one through
// add is what lets onDisable cut them; a signal connected without it would go on calling a
// disabled component.
void ApplovinCustomEvents::onEnable() {
    auto& sdk = engine::sdk::AdMediation::current();
    using S = std::string;
    auto add = [this](engine::Connection c) { subscriptions_.push_back(std::move(c)); };
    add(sdk.BannerLoaded.connect([this](S id, AdInfo i) { On_Banner_AdLoadedEvent(id, i); }));
    add(sdk.BannerLoadFailed.connect([this](S id, ErrorInfo e) { On_Banner_AdLoadedFailedEvent(id, e); }));
    add(sdk.MRecLoaded.connect([this](S id, AdInfo i) { On_mRecBanner_AdLoadedEvent(id, i); }));
    add(sdk.MRecLoadFailed.connect([this](S id, ErrorInfo e) { On_mRecBanner_AdLoadedFailedEvent(id, e); }));
    add(sdk.InterstitialLoaded.connect([this](S id, AdInfo i) { OnInterstitialLoadedEvent(id, i); }));
    add(sdk.InterstitialLoadFailed.connect(
        [this](S id, ErrorInfo e) { OnInterstitialLoadFailedEvent(id, e); }));
    add(sdk.InterstitialDisplayed.connect([this](S id, AdInfo i) { OnInterstitialDisplayedEvent(id, i); }));
    add(sdk.InterstitialClicked.connect([this](S id, AdInfo i) { OnInterstitialClickedEvent(id, i); }));
    add(sdk.InterstitialHidden.connect([this](S id, AdInfo i) { OnInterstitialHiddenEvent(id, i); }));
    add(sdk.InterstitialDisplayFailed.connect(
        [this](S id, ErrorInfo e, AdInfo i) { OnInterstitialAdFailedToDisplayEvent(id, e, i); }));
    add(sdk.RewardedLoaded.connect([this](S id, AdInfo i) { OnRewardedAdLoadedEvent(id, i); }));
    add(sdk.RewardedLoadFailed.connect([this](S id, ErrorInfo e) { OnRewardedAdLoadFailedEvent(id, e); }));
    add(sdk.RewardedDisplayed.connect([this](S id, AdInfo i) { OnRewardedAdDisplayedEvent(id, i); }));
    add(sdk.RewardedClicked.connect([this](S id, AdInfo i) { OnRewardedAdClickedEvent(id, i); }));
    add(sdk.RewardedRevenuePaid.connect([this](S id, AdInfo i) { OnRewardedAdRevenuePaidEvent(id, i); }));
    add(sdk.RewardedHidden.connect([this](S id, AdInfo i) { OnRewardedAdHiddenEvent(id, i); }));
    add(sdk.RewardedDisplayFailed.connect(
        [this](S id, ErrorInfo e, AdInfo i) { OnRewardedAdFailedToDisplayEvent(id, e, i); }));
    add(sdk.RewardedReceivedReward.connect(
        [this](S id, engine::sdk::Reward r, AdInfo i) { OnRewardedAdReceivedRewardEvent(id, r, i); }));
}

void ApplovinCustomEvents::onDisable() {
    // Same order as subscribed; afterwards the network's lists are as they were before onEnable.
    for (engine::Connection& c : subscriptions_) c.disconnect();
    // Emptying the list lets a later enable start afresh instead of adding new connections behind
    // ones already cut.
    subscriptions_.clear();
}

// The manager's debugLogEnable switch decides whether the text is written. Since instance() makes
// the manager when none exists, even a log line can create it.
void ApplovinCustomEvents::Logs(const std::string& line) { AdsManager::instance()->Logs(line); }

// Doubles the wait with each failure up to the sixth: attempt 1 gives 2 s, 3 gives 8 s, 6 gives 64
// s, and 7 still gives 64 s. Both callers raise their counter before asking, so a first failure
// waits 2 s, not the 1 s that attempt 0 would give.
float ApplovinCustomEvents::backOffSeconds(int attempt) {
    return static_cast<float>(std::pow(2.0, static_cast<double>(std::min(6, attempt))));
}

void ApplovinCustomEvents::On_Banner_AdLoadedEvent(const std::string& adUnitId, const AdInfo&) {
    Logs("Applovin Banner Loaded : " + adUnitId);
}
// Starts no retry, unlike the interstitial and rewarded failures.
void ApplovinCustomEvents::On_Banner_AdLoadedFailedEvent(const std::string&, const ErrorInfo& errorInfo) {
    Logs("Applovin Banner Loaded Failed : " + errorInfo.message);
}
void ApplovinCustomEvents::On_mRecBanner_AdLoadedEvent(const std::string& adUnitId, const AdInfo&) {
    Logs("Applovin Banner Loaded : " + adUnitId);
}
void ApplovinCustomEvents::On_mRecBanner_AdLoadedFailedEvent(const std::string&, const ErrorInfo& errorInfo) {
    Logs("Applovin Banner Loaded Failed : " + errorInfo.message);
}

void ApplovinCustomEvents::OnInterstitialLoadedEvent(const std::string&, const AdInfo&) {
    Logs("Applovin Interstitial Loaded ");
    // One unit's success also shortens the next wait of another unit that is still failing,
    // because they share this counter.
    interstitialRetryAttempt = 0;
}

// Starting from zero, if unit A fails and then unit B with no load between, A is retried after 2 s
// and B after 4 s, since B's failure is the second on the shared counter.
void ApplovinCustomEvents::OnInterstitialLoadFailedEvent(const std::string& adUnitId,
                                                         const ErrorInfo& errorInfo) {
    ++interstitialRetryAttempt;
    const float delay = backOffSeconds(interstitialRetryAttempt);
    Logs("Interstitial failed to load with error code: " +
         std::string(engine::sdk::errorCodeName(errorInfo.code)));
    // The failed unit's id travels with the sequence, so several waiting retries each request
    // their own unit.
    startSequence(requestInterstital(adUnitId, delay));
}

void ApplovinCustomEvents::OnInterstitialDisplayedEvent(const std::string&, const AdInfo&) {
    Logs("Applovin Interstitial Display ");
}
void ApplovinCustomEvents::OnInterstitialClickedEvent(const std::string&, const AdInfo&) {
    Logs("Applovin Interstitial clicked ");
}
// Requests the same unit again at once, with no back-off; if that load fails,
// OnInterstitialLoadFailedEvent takes over the timing.
void ApplovinCustomEvents::OnInterstitialHiddenEvent(const std::string& adUnitId, const AdInfo&) {
    Logs("Applovin Interstitial hidden ");
    AdsManager::instance()->Request_Interstitial(adUnitId);
}
void ApplovinCustomEvents::OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId, const ErrorInfo&,
                                                                const AdInfo&) {
    Logs("Applovin Interstitial failed to Display ");
    // The retry counter stays as it is, because it follows load results and not display failures.
    AdsManager::instance()->Request_Interstitial(adUnitId);
}

void ApplovinCustomEvents::OnRewardedAdLoadedEvent(const std::string& adUnitId, const AdInfo&) {
    Logs("Applovin Rewarded Ad loaded succesfully : " + adUnitId);
    rewardedRetryAttempt = 0;
}

void ApplovinCustomEvents::OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const ErrorInfo&) {
    Logs("Applovin Rewarded Ad loade failed : " + adUnitId);
    ++rewardedRetryAttempt;
    // The ad unit id is not carried along, as the manager's rewarded request takes none. This wait
    // runs in game time while the interstitial's runs in real time, so slowing or stopping game
    // time delays only this retry.
    invoke("requestRewardedVideo", backOffSeconds(rewardedRetryAttempt));
}

void ApplovinCustomEvents::OnRewardedAdDisplayedEvent(const std::string& adUnitId, const AdInfo&) {
    Logs("Applovin Rewarded Ad is displayed : " + adUnitId);
}
void ApplovinCustomEvents::OnRewardedAdClickedEvent(const std::string& adUnitId, const AdInfo&) {
    Logs("Applovin Rewarded Ad clicked : " + adUnitId);
}
void ApplovinCustomEvents::OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo&) {
    Logs("Applovin Rewarded Ad paid : " + adUnitId);
}
// Closing the video only starts the next load; the reward is announced by
// OnRewardedAdReceivedRewardEvent, so a close alone grants nothing.
void ApplovinCustomEvents::OnRewardedAdHiddenEvent(const std::string& adUnitId, const AdInfo&) {
    Logs("Applovin Rewarded Ad hidden : " + adUnitId);
    AdsManager::instance()->RequestRewardedVideo();
}
void ApplovinCustomEvents::OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const ErrorInfo&,
                                                            const AdInfo&) {
    Logs("Applovin Rewarded Ad failed to display : " + adUnitId);
    AdsManager::instance()->RequestRewardedVideo();
}

// The reward object is ignored: listeners receive just the placement and must decide from it what
// to give.
void ApplovinCustomEvents::OnRewardedAdReceivedRewardEvent(const std::string& adUnitId,
                                                           const engine::sdk::Reward&, const AdInfo& adInfo) {
    Logs("Applovin Rewarded Ad reward recieved : " + adUnitId + " with placement : " + adInfo.placement);
    // With no listener the reward is not kept for later. Leaving here also means the second log
    // line appears only when a handler is there to be called.
    if (AdsManager::RewardedVideoComplete.handlerCount() == 0) return;
    Logs("Applovin Rewarded Video Ad complete event called");
    AdsManager::RewardedVideoComplete.raise(adInfo.placement);
}

// adUnit is taken by value because the sequence outlives the handler that started it, where the id
// is only a reference. The manager is looked up after the wait, so no pointer to it is held across
// the delay.
engine::Sequence ApplovinCustomEvents::requestInterstital(std::string adUnit, float delay) {
    co_await engine::waitRealSeconds(delay);
    AdsManager::instance()->Request_Interstitial(adUnit);
}

void ApplovinCustomEvents::requestRewardedVideo() { AdsManager::instance()->RequestRewardedVideo(); }
