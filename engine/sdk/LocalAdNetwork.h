#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/sdk/AdMediation.h"
#include "engine/sdk/AdNetworkConfig.h"
#include "engine/sdk/OverlayQueue.h"

namespace engine::sdk {

/// What the local network has on screen right now; its presenter draws exactly this.
struct AdScreen {
    enum class FullScreenKind : std::uint8_t { Interstitial, Rewarded, AppOpen };
    struct View {
        std::string adUnitId;
        AdViewPosition position = AdViewPosition::BottomCenter;
        std::string headline;
    };
    struct FullScreen {
        FullScreenKind kind = FullScreenKind::Interstitial;
        std::string adUnitId;
        std::string placement;
        std::string headline;
        float secondsShown = 0.0f;
        bool closeable = false;        ///< the close button is up
        float secondsToReward = 0.0f;  ///< rewarded only: countdown to the reward, 0 once earned
        bool rewardEarned = false;
    };
    std::vector<View> banners;             ///< loaded and shown, in creation order
    std::optional<View> mrec;              ///< loaded and shown
    std::optional<FullScreen> fullScreen;  ///< an interstitial, rewarded video or app-open ad
    bool consentDialog = false;            ///< the consent question is up
    bool mediationDebugger = false;        ///< the diagnostic panel is up
};

/// The shipped game's advert network: it runs in-process, fills and fails by its settings
/// (seeded, so runs repeat), counts its delays in real time, and queues every notification
/// until update() delivers it on the main thread. Full-screen adverts stay up until the player
/// closes them (or an auto-close time passes, for runs with nobody at the screen). Full-screen
/// adverts, the consent question and the mediation debugger wait their turn in `overlays`
/// (shared with the other local services): one is on screen at a time, in the order they were
/// asked for, and an advert's displayed notification comes when it really comes up.
class LocalAdNetwork final : public AdMediation {
public:
    /// `overlays` null: a line of its own.
    explicit LocalAdNetwork(AdNetworkConfig config = {}, std::shared_ptr<OverlayQueue> overlays = nullptr);
    ~LocalAdNetwork() override;
    LocalAdNetwork(const LocalAdNetwork&) = delete;
    LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

    /// Advances the network by `realSeconds` and delivers what fell due, in order. Main thread.
    void update(float realSeconds);
    [[nodiscard]] AdScreen screen() const;
    /// The same into `into`, whose storage (the lists, the strings) it reuses: no allocation
    /// while what is on screen stays put (the overlay asks every frame).
    void screen(AdScreen& into) const;

    // The player's answers (the presenter's buttons, the autopilot).
    /// Closes the full-screen advert when its close button is up; a rewarded video may always
    /// be closed, and closing it before the countdown ends forfeits the reward. False when
    /// nothing could be closed.
    bool closeFullScreenAd();
    /// A tap on the full-screen advert or a shown banner's body counts as a click.
    void clickFullScreenAd();
    void clickBanner(const std::string& adUnitId);
    void answerConsent(bool agreed);
    void closeMediationDebugger();
    /// Full-screen adverts close by themselves this long after their close button is up (and
    /// rewarded videos once their reward is earned); empty: only the player closes them.
    void setAutoClose(std::optional<float> seconds) { autoClose_ = seconds; }

    void setSdkKey(const std::string& key) override { sdkKey_ = key; }
    void initializeSdk() override;
    [[nodiscard]] bool isInitialized() const override { return initialized_; }
    void showMediationDebugger() override;
    [[nodiscard]] bool hasUserConsent() const override { return consent_; }
    void setHasUserConsent(bool consent) override { consent_ = consent; }
    void showConsentDialog() override;

    void createBanner(const std::string& adUnitId, AdViewPosition position) override;
    void setBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                 const std::string& value) override;
    void setBannerBackgroundColor(const std::string& adUnitId, Color color) override;
    void showBanner(const std::string& adUnitId) override;
    void hideBanner(const std::string& adUnitId) override;
    void destroyBanner(const std::string& adUnitId) override;

    void createMRec(const std::string& adUnitId, AdViewPosition position) override;
    void showMRec(const std::string& adUnitId) override;
    void hideMRec(const std::string& adUnitId) override;
    void destroyMRec(const std::string& adUnitId) override;

    void loadInterstitial(const std::string& adUnitId) override;
    [[nodiscard]] bool isInterstitialReady(const std::string& adUnitId) const override;
    void showInterstitial(const std::string& adUnitId, const std::string& placement,
                          const std::string& customData) override;
    void loadRewardedAd(const std::string& adUnitId) override;
    [[nodiscard]] bool isRewardedAdReady(const std::string& adUnitId) const override;
    void showRewardedAd(const std::string& adUnitId, const std::string& placement,
                        const std::string& customData) override;
    void loadAppOpenAd(const std::string& adUnitId) override;
    [[nodiscard]] bool isAppOpenAdReady(const std::string& adUnitId) const override;
    void showAppOpenAd(const std::string& adUnitId, const std::string& placement,
                       const std::string& customData) override;

    [[nodiscard]] const AdNetworkConfig& config() const { return config_; }
    /// Notifications waiting for update().
    [[nodiscard]] size_t pendingNotifications() const { return queue_.size(); }
    /// Full-screen adverts asked for and not yet closed, the one on screen included.
    [[nodiscard]] size_t fullScreenAdsWaiting() const { return fullScreens_.size(); }

private:
    enum class LoadState : std::uint8_t { Idle, Loading, Ready };
    enum class Format : std::uint8_t { Banner, MRec, Interstitial, Rewarded, AppOpen };
    struct ViewAd {
        AdViewPosition position = AdViewPosition::BottomCenter;
        LoadState state = LoadState::Idle;
        bool shown = false;
        std::string headline;
        std::map<std::string, std::string> extras;
        Color background = Color::clear();
        std::uint64_t generation = 0;  // a destroyed and re-made view ignores old timers
    };
    struct FullScreenAd {
        LoadState state = LoadState::Idle;
        std::string headline;
        std::uint64_t generation = 0;
    };
    struct QueuedAd {
        OverlayQueue::Ticket ticket = 0;
        AdScreen::FullScreen ad;
        bool presented = false;  // its displayed notification went out
    };
    struct Timer {
        double due;
        std::uint64_t order;
        std::function<void()> fire;
    };

    void after(float seconds, std::function<void()> fire);
    void post(std::function<void()> notification);
    [[nodiscard]] const AdFormatConfig& formatConfig(Format f) const;
    [[nodiscard]] AdInfo info(const std::string& adUnitId, Format f, const std::string& placement = {}) const;
    [[nodiscard]] std::optional<ErrorInfo> drawLoadOutcome(Format f);
    [[nodiscard]] float drawLoadDelay(Format f);
    [[nodiscard]] std::string nextHeadline();

    void loadView(std::map<std::string, ViewAd>& views, const std::string& adUnitId, Format f);
    void loadFullScreen(std::map<std::string, FullScreenAd>& ads, const std::string& adUnitId, Format f);
    void showFullScreen(std::map<std::string, FullScreenAd>& ads, const std::string& adUnitId, Format f,
                        const std::string& placement);
    void finishFullScreen();
    void advanceFullScreen(float realSeconds);
    /// Brings up the first waiting advert once its turn has come.
    void presentNext();
    [[nodiscard]] AdScreen::FullScreen* onScreen();
    [[nodiscard]] const AdScreen::FullScreen* onScreen() const;
    Signal<std::string, AdInfo>& loadedSignal(Format f);
    Signal<std::string, ErrorInfo>& loadFailedSignal(Format f);

    AdNetworkConfig config_;
    std::mt19937_64 random_;
    double now_ = 0.0;
    std::uint64_t timerOrder_ = 0;
    std::vector<Timer> timers_;
    std::deque<std::function<void()>> queue_;

    std::string sdkKey_;
    bool initialising_ = false;
    bool initialized_ = false;
    bool consent_ = false;
    std::shared_ptr<OverlayQueue> overlays_;
    OverlayQueue::Ticket consentDialog_ = 0;  // 0: not asked
    OverlayQueue::Ticket debugger_ = 0;
    size_t headlineIndex_ = 0;
    std::uint64_t generation_ = 0;
    std::map<std::string, ViewAd> banners_;
    std::vector<std::string> bannerOrder_;
    std::map<std::string, ViewAd> mrecs_;
    std::map<std::string, FullScreenAd> interstitials_;
    std::map<std::string, FullScreenAd> rewarded_;
    std::map<std::string, FullScreenAd> appOpen_;
    std::deque<QueuedAd> fullScreens_;  // in call order; the first is on screen in its turn
    float closeableFor_ = 0.0f;
    std::optional<float> autoClose_;
};

}  // namespace engine::sdk
