/*
 * Keeps the process-wide advert network in one shared_ptr slot and hands it out by reference.
 * current() fills an empty slot with the inert network, so callers need no null check, and
 * install() replaces whatever the slot holds. Signal handlers belong to the network object they
 * were connected to and do not move to a later one, so install() must come before the game
 * connects its handlers.
 */
#include "engine/sdk/AdMediation.h"

#include "engine/core/Log.h"

namespace engine::sdk {

namespace {

// Stands in when no network was installed: nothing initialises, nothing loads, so every
// format stays not ready and the game plays on without adverts.
class NoAdNetwork final : public AdMediation {
public:
    void setSdkKey(const std::string&) override {}
    void initializeSdk() override { warnOnce(); }
    [[nodiscard]] bool isInitialized() const override { return false; }
    void showMediationDebugger() override {}
    [[nodiscard]] bool hasUserConsent() const override { return false; }
    // The answer is dropped: after setHasUserConsent(true), hasUserConsent() still returns false.
    void setHasUserConsent(bool) override {}
    void showConsentDialog() override {}
    void createBanner(const std::string&, AdViewPosition) override {}
    void setBannerExtraParameter(const std::string&, const std::string&, const std::string&) override {}
    void setBannerBackgroundColor(const std::string&, Color) override {}
    void showBanner(const std::string&) override {}
    void hideBanner(const std::string&) override {}
    void destroyBanner(const std::string&) override {}
    void createMRec(const std::string&, AdViewPosition) override {}
    void showMRec(const std::string&) override {}
    void hideMRec(const std::string&) override {}
    void destroyMRec(const std::string&) override {}
    void loadInterstitial(const std::string&) override {}
    [[nodiscard]] bool isInterstitialReady(const std::string&) const override { return false; }
    void showInterstitial(const std::string&, const std::string&, const std::string&) override {}
    void loadRewardedAd(const std::string&) override {}
    [[nodiscard]] bool isRewardedAdReady(const std::string&) const override { return false; }
    // Raises no notification, neither hidden nor display failed, so a caller that waits for one
    // must test isRewardedAdReady() first.
    void showRewardedAd(const std::string&, const std::string&, const std::string&) override {}
    void loadAppOpenAd(const std::string&) override {}
    [[nodiscard]] bool isAppOpenAdReady(const std::string&) const override { return false; }
    void showAppOpenAd(const std::string&, const std::string&, const std::string&) override {}

private:
    void warnOnce() {
        if (warned_) return;
        warned_ = true;
        Log::write("no ad network installed: adverts are off");
    }
    bool warned_ = false;
};

// A function-local static is built on first call, so the slot is usable even from another file's
// static initialiser.
std::shared_ptr<AdMediation>& installed() {
    static std::shared_ptr<AdMediation> network;
    return network;
}

}  // namespace

AdMediation::~AdMediation() = default;

AdMediation& AdMediation::current() {
    auto& network = installed();
    if (!network) network = std::make_shared<NoAdNetwork>();
    return *network;
}

// Drops the slot's share of the old network; a reference taken earlier from current() dangles if
// that was the last share. After a null, the next current() makes a new inert network, which can
// log its warning again.
void AdMediation::install(std::shared_ptr<AdMediation> network) { installed() = std::move(network); }

}  // namespace engine::sdk
