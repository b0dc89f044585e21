/*
 * Records requests as lines of text and keeps state for a test to look at afterwards. Banner and
 * MREC calls change their entry first and then add a line; load and show calls for full-screen
 * adverts add only a line. Readiness is answered from sets the test fills, and those queries leave
 * no line. No event is raised until the test calls completeInitialization() or raises one itself.
 */
#include "engine/sdk/ScriptedAdMediation.h"

#include <algorithm>

namespace engine::sdk {

namespace {
// Joins the non-empty parts with single spaces. An empty part leaves no gap, so an empty placement
// with custom data "x" gives the same line as placement "x" alone: "showRewardedAd rw x".
std::string joined(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view p : parts) {
        if (p.empty()) continue;  // absent placement or custom data
        if (!out.empty()) out += ' ';
        out += p;
    }
    return out;
}
}  // namespace

void ScriptedAdMediation::setSdkKey(const std::string& key) {
    sdkKey = key;
    record(joined({"setSdkKey", key}));
}
// Only recorded: isInitialized() stays false until completeInitialization() runs or the test sets
// the flag.
void ScriptedAdMediation::initializeSdk() { record("initializeSdk"); }
void ScriptedAdMediation::showMediationDebugger() { record("showMediationDebugger"); }
void ScriptedAdMediation::setHasUserConsent(bool consent) {
    userConsent = consent;
    record(joined({"setHasUserConsent", consent ? "true" : "false"}));
}
void ScriptedAdMediation::showConsentDialog() { record("showConsentDialog"); }

void ScriptedAdMediation::createBanner(const std::string& adUnitId, AdViewPosition position) {
    // Replaces the whole entry, so creating a banner again clears its extras, background and both
    // marks.
    banners[adUnitId] = BannerState{.position = position};
    record(joined({"createBanner", adUnitId, positionName(position)}));
}
void ScriptedAdMediation::setBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                                  const std::string& value) {
    // Indexing makes a default entry for an unknown id, so this works before createBanner(), but a
    // later createBanner() discards what was set.
    banners[adUnitId].extras[key] = value;
    record(joined({"setBannerExtraParameter", adUnitId, key, value}));
}
void ScriptedAdMediation::setBannerBackgroundColor(const std::string& adUnitId, Color color) {
    banners[adUnitId].background = color;
    record(joined({"setBannerBackgroundColor", adUnitId}));
}
void ScriptedAdMediation::showBanner(const std::string& adUnitId) {
    banners[adUnitId].shown = true;
    record(joined({"showBanner", adUnitId}));
}
void ScriptedAdMediation::hideBanner(const std::string& adUnitId) {
    banners[adUnitId].shown = false;
    record(joined({"hideBanner", adUnitId}));
}
void ScriptedAdMediation::destroyBanner(const std::string& adUnitId) {
    // The entry stays in the map, marked, so a test can still inspect it. Showing it again does
    // not clear the mark.
    banners[adUnitId].destroyed = true;
    banners[adUnitId].shown = false;
    record(joined({"destroyBanner", adUnitId}));
}

void ScriptedAdMediation::createMRec(const std::string& adUnitId, AdViewPosition position) {
    // MRECs have a map of their own, so one id may name both a banner and an MREC without mixing
    // their state.
    mrecs[adUnitId] = BannerState{.position = position};
    record(joined({"createMRec", adUnitId, positionName(position)}));
}
void ScriptedAdMediation::showMRec(const std::string& adUnitId) {
    mrecs[adUnitId].shown = true;
    record(joined({"showMRec", adUnitId}));
}
void ScriptedAdMediation::hideMRec(const std::string& adUnitId) {
    mrecs[adUnitId].shown = false;
    record(joined({"hideMRec", adUnitId}));
}
void ScriptedAdMediation::destroyMRec(const std::string& adUnitId) {
    mrecs[adUnitId].destroyed = true;
    mrecs[adUnitId].shown = false;
    record(joined({"destroyMRec", adUnitId}));
}

void ScriptedAdMediation::loadInterstitial(const std::string& adUnitId) {
    record(joined({"loadInterstitial", adUnitId}));
}
bool ScriptedAdMediation::isInterstitialReady(const std::string& adUnitId) const {
    return readyInterstitials.contains(adUnitId);
}
void ScriptedAdMediation::showInterstitial(const std::string& adUnitId, const std::string& placement,
                                           const std::string& customData) {
    // Showing neither checks nor uses up readiness; the id stays in readyInterstitials until the
    // test removes it.
    record(joined({"showInterstitial", adUnitId, placement, customData}));
}
void ScriptedAdMediation::loadRewardedAd(const std::string& adUnitId) {
    record(joined({"loadRewardedAd", adUnitId}));
}
bool ScriptedAdMediation::isRewardedAdReady(const std::string& adUnitId) const {
    return readyRewarded.contains(adUnitId);
}
void ScriptedAdMediation::showRewardedAd(const std::string& adUnitId, const std::string& placement,
                                         const std::string& customData) {
    record(joined({"showRewardedAd", adUnitId, placement, customData}));
}
void ScriptedAdMediation::loadAppOpenAd(const std::string& adUnitId) {
    record(joined({"loadAppOpenAd", adUnitId}));
}
bool ScriptedAdMediation::isAppOpenAdReady(const std::string& adUnitId) const {
    return readyAppOpen.contains(adUnitId);
}
void ScriptedAdMediation::showAppOpenAd(const std::string& adUnitId, const std::string& placement,
                                        const std::string& customData) {
    record(joined({"showAppOpenAd", adUnitId, placement, customData}));
}

void ScriptedAdMediation::completeInitialization(ConsentDialogState state) {
    // Set before the event, so handlers already see isInitialized() as true.
    initialized = true;
    SdkInitialized.raise(SdkConfiguration{.consentDialogState = state, .countryCode = "US"});
}

// Compares whole lines: "loadInterstitial" does not count "loadInterstitial inter-1".
int ScriptedAdMediation::count(const std::string& line) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), line));
}

// The prefix is matched as plain text, so "showBanner a" also finds "showBanner ab".
std::vector<std::string> ScriptedAdMediation::callsStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& c : calls)
        if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
}

}  // namespace engine::sdk
