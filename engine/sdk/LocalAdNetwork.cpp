/*
 * Simulates an advert network in-process: loads are timers, and their outcomes are drawn from one
 * seeded generator. Requests change state and schedule work, and update() moves the clock, runs
 * due timers and then raises the signals queued by post(). Banner and MREC views retry failed
 * loads themselves, while full-screen adverts go from load to show to a queue and come up only
 * when their ticket is at the front of the shared overlay line. Whatever frees a place in that
 * line must be followed by presentNext(), which update() also calls each frame.
 */
#include "engine/sdk/LocalAdNetwork.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/sdk/Reachability.h"

namespace engine::sdk {

namespace {
// The index is a Format value, so the labels must stay in the enum's order: Rewarded is 3 and
// gives "REWARDED". There is no range check, and a new format needs its label at the same
// position.
const char* formatLabel(int f) {
    static const char* const kLabels[] = {"BANNER", "MREC", "INTER", "REWARDED", "APPOPEN"};
    return kLabels[f];
}
}  // namespace

// Members are initialised in declaration order, so config_ already holds the settings when random_
// reads the seed. The parameter has been moved from by then.
LocalAdNetwork::LocalAdNetwork(AdNetworkConfig config, std::shared_ptr<OverlayQueue> overlays)
    : config_(std::move(config)),
      random_(config_.seed),
      overlays_(overlays ? std::move(overlays) : std::make_shared<OverlayQueue>()) {}

LocalAdNetwork::~LocalAdNetwork() {
    // The line is shared: what this network still holds in it must not block the others.
    for (const QueuedAd& q : fullScreens_) overlays_->leave(q.ticket);
    overlays_->leave(consentDialog_);
    overlays_->leave(debugger_);
}

// ---- time and delivery

void LocalAdNetwork::after(float seconds, std::function<void()> fire) {
    // A negative delay counts as zero. The running order number separates timers with the same due
    // time, so they fire in the order they were set.
    timers_.push_back(Timer{now_ + std::max(0.0f, seconds), timerOrder_++, std::move(fire)});
}

// Nothing is raised from inside a request: the caller finishes its own state changes before a
// handler can run and call back in.
void LocalAdNetwork::post(std::function<void()> notification) { queue_.push_back(std::move(notification)); }

// The order matters: an advert that comes up in this frame is also advanced in it, and what a
// timer posts is delivered in the same call. Negative time counts as zero, so the clock cannot run
// backwards.
void LocalAdNetwork::update(float realSeconds) {
    now_ += std::max(0.0f, realSeconds);
    presentNext();  // another service's overlay may have closed since the last frame
    advanceFullScreen(std::max(0.0f, realSeconds));
    for (;;) {
        // The list is unsorted, so the earliest timer is searched for afresh on each pass. That
        // also finds timers added by the callback just run, which fire in this same update if they
        // are already due.
        auto due = std::min_element(timers_.begin(), timers_.end(), [](const Timer& a, const Timer& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (due == timers_.end() || due->due > now_) break;
        // The callback is moved out and its entry erased before it runs, because it may call
        // after(), and growing the vector would invalidate the iterator.
        std::function<void()> fire = std::move(due->fire);
        timers_.erase(due);
        fire();
    }
    // Only what was queued before delivery began: a handler's own requests wait for the next frame.
    const size_t count = queue_.size();
    // The empty check covers a handler that calls update() itself and drains the queue before this
    // loop reaches its count.
    for (size_t i = 0; i < count && !queue_.empty(); ++i) {
        std::function<void()> n = std::move(queue_.front());
        queue_.pop_front();
        n();
    }
}

// ---- outcomes

const AdFormatConfig& LocalAdNetwork::formatConfig(Format f) const {
    // App-open leaves the switch and takes the final return, so every path returns a reference
    // into config_.
    switch (f) {
        case Format::Banner:
            return config_.banner;
        case Format::MRec:
            return config_.mrec;
        case Format::Interstitial:
            return config_.interstitial;
        case Format::Rewarded:
            return config_.rewarded;
        case Format::AppOpen:
            break;
    }
    return config_.appOpen;
}

// The placement stays empty for load notifications and for banner and MREC clicks, which pass
// none. The revenue is one configured figure for all formats.
AdInfo LocalAdNetwork::info(const std::string& adUnitId, Format f, const std::string& placement) const {
    AdInfo i;
    i.adUnitIdentifier = adUnitId;
    i.format = formatLabel(static_cast<int>(f));
    i.networkName = "Local";
    i.placement = placement;
    i.revenue = config_.revenuePerImpression;
    return i;
}

// Called when the load delay has run out, not when the load was asked for, so a load requested
// before initialisation can still fill if the network is ready by then. An empty result means
// success. The first two failures return before any random draw and leave the seeded sequence
// where it was.
std::optional<ErrorInfo> LocalAdNetwork::drawLoadOutcome(Format f) {
    if (!initialized_) return ErrorInfo{ErrorCode::SdkNotInitialized, "the network is not initialised"};
    if (Reachability::current() == NetworkReachability::NotReachable)
        return ErrorInfo{ErrorCode::NoNetwork, "no network connection"};
    const AdFormatConfig& c = formatConfig(f);
    std::uniform_real_distribution<float> chance(0.0f, 1.0f);
    // The draw runs from 0 up to but not including 1, so a fill rate of 0 never fills and 0.25
    // fills about one load in four.
    if (chance(random_) < c.fillRate) return std::nullopt;
    // Three codes give an index from 0 to 2. With an empty list the subtraction wraps to the
    // largest size_t, which is still a valid range, and the next line uses NoFill without drawing.
    std::uniform_int_distribution<size_t> pick(0, c.failureCodes.size() - 1);
    const ErrorCode code = c.failureCodes.empty() ? ErrorCode::NoFill : c.failureCodes[pick(random_)];
    return ErrorInfo{code, std::string("load failed: ") + std::string(errorCodeName(code))};
}

float LocalAdNetwork::drawLoadDelay(Format f) {
    const AdFormatConfig& c = formatConfig(f);
    // The upper bound is raised to the lower one when the settings have them reversed, since the
    // distribution requires an ordered range: 2 and 1 give a delay of 2.
    std::uniform_real_distribution<float> delay(c.loadDelayMin, std::max(c.loadDelayMin, c.loadDelayMax));
    return delay(random_);
}

// Headlines go round in turn, with one counter for all formats. With three creatives the fourth
// successful load gets the first headline again; failed loads use none up.
std::string LocalAdNetwork::nextHeadline() {
    if (config_.creatives.empty()) return "Advert";
    const std::string& h = config_.creatives[headlineIndex_ % config_.creatives.size()];
    ++headlineIndex_;
    return h;
}

// Lets the shared load code report on the signal of its own format. The posted notifications look
// it up at delivery.
Signal<std::string, AdInfo>& LocalAdNetwork::loadedSignal(Format f) {
    switch (f) {
        case Format::Banner:
            return BannerLoaded;
        case Format::MRec:
            return MRecLoaded;
        case Format::Interstitial:
            return InterstitialLoaded;
        case Format::Rewarded:
            return RewardedLoaded;
        case Format::AppOpen:
            break;
    }
    return AppOpenLoaded;
}

Signal<std::string, ErrorInfo>& LocalAdNetwork::loadFailedSignal(Format f) {
    switch (f) {
        case Format::Banner:
            return BannerLoadFailed;
        case Format::MRec:
            return MRecLoadFailed;
        case Format::Interstitial:
            return InterstitialLoadFailed;
        case Format::Rewarded:
            return RewardedLoadFailed;
        case Format::AppOpen:
            break;
    }
    return AppOpenLoadFailed;
}

// ---- initialisation and consent

void LocalAdNetwork::initializeSdk() {
    if (initialized_) {
        // Asked again: answers again, as a real network does.
        post([this] { SdkInitialized.raise(SdkConfiguration{config_.consentDialogState, "US"}); });
        return;
    }
    // A second call during the delay is dropped, so one pending attempt gives one answer.
    if (initialising_) return;
    initialising_ = true;
    after(config_.initDelaySeconds, [this] {
        initialising_ = false;
        // The key is read when the delay ends, so one set after initializeSdk() still counts. With
        // no accepted key configured any non-empty key passes; otherwise it must match exactly.
        const bool accepted =
            config_.acceptedSdkKey.empty() ? !sdkKey_.empty() : sdkKey_ == config_.acceptedSdkKey;
        // A refusal raises no signal and leaves both flags false, so a later initializeSdk()
        // starts a new attempt.
        if (!accepted) {
            Log::error("ad network: the SDK key was not accepted; adverts stay off");
            return;
        }
        // Set before the signal is delivered, so handlers of SdkInitialized already see
        // isInitialized() as true and their loads can fill.
        initialized_ = true;
        post([this] { SdkInitialized.raise(SdkConfiguration{config_.consentDialogState, "US"}); });
    });
}

void LocalAdNetwork::showMediationDebugger() {
    // A ticket of 0 means not asked for. Asking again while it waits or is up keeps the place it
    // already has.
    if (debugger_ == 0) debugger_ = overlays_->join();
}

void LocalAdNetwork::closeMediationDebugger() {
    // Only an open panel can be closed; one still waiting keeps its ticket.
    if (!overlays_->isFront(debugger_)) return;
    overlays_->leave(debugger_);
    debugger_ = 0;
    // An advert waiting behind the panel comes up now instead of at the next update().
    presentNext();
}

void LocalAdNetwork::showConsentDialog() {
    if (consentDialog_ == 0) consentDialog_ = overlays_->join();
}

void LocalAdNetwork::answerConsent(bool agreed) {
    if (!overlays_->isFront(consentDialog_)) return;  // not asked, or still waiting its turn
    overlays_->leave(consentDialog_);
    consentDialog_ = 0;
    // Stored before the next advert is presented. Unlike setHasUserConsent(), this path takes
    // effect only while the question is up.
    consent_ = agreed;
    presentNext();
}

// ---- banners and the MREC

void LocalAdNetwork::loadView(std::map<std::string, ViewAd>& views, const std::string& adUnitId, Format f) {
    auto it = views.find(adUnitId);
    if (it == views.end()) return;
    it->second.state = LoadState::Loading;
    const std::uint64_t generation = it->second.generation;
    after(drawLoadDelay(f), [this, &views, adUnitId, f, generation] {
        auto v = views.find(adUnitId);
        // A view made again under the same id has a higher generation, so the old load cannot mark
        // it ready.
        if (v == views.end() || v->second.generation != generation) return;  // destroyed meanwhile
        if (auto error = drawLoadOutcome(f)) {
            v->second.state = LoadState::Idle;
            post([this, adUnitId, f, e = *error] { loadFailedSignal(f).raise(adUnitId, e); });
            // A failed view keeps retrying at this interval until it fills, is destroyed or is
            // created anew. The retry carries the same generation and goes through the full delay
            // and draw again.
            after(formatConfig(f).retryAfterFailureSeconds, [this, &views, adUnitId, f, generation] {
                auto again = views.find(adUnitId);
                if (again != views.end() && again->second.generation == generation)
                    loadView(views, adUnitId, f);
            });
            return;
        }
        v->second.state = LoadState::Ready;
        v->second.headline = nextHeadline();
        post([this, adUnitId, f] { loadedSignal(f).raise(adUnitId, info(adUnitId, f)); });
    });
}

void LocalAdNetwork::createBanner(const std::string& adUnitId, AdViewPosition position) {
    // Creating an existing banner again keeps its place in the order and avoids a duplicate id,
    // which screen() would list twice.
    if (!banners_.contains(adUnitId)) bannerOrder_.push_back(adUnitId);
    ViewAd& v = banners_[adUnitId];
    // Replaces the whole view: it is hidden again, loses its extras and background, and its new
    // generation cuts off timers of the former one.
    v = ViewAd{.position = position, .generation = ++generation_};
    loadView(banners_, adUnitId, Format::Banner);
}

void LocalAdNetwork::setBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                             const std::string& value) {
    // An unknown ad unit is ignored, so the banner must be created first.
    if (auto it = banners_.find(adUnitId); it != banners_.end()) it->second.extras[key] = value;
}

void LocalAdNetwork::setBannerBackgroundColor(const std::string& adUnitId, Color color) {
    if (auto it = banners_.find(adUnitId); it != banners_.end()) it->second.background = color;
}

void LocalAdNetwork::showBanner(const std::string& adUnitId) {
    // Independent of loading: a banner shown while still loading appears once it is ready.
    if (auto it = banners_.find(adUnitId); it != banners_.end()) it->second.shown = true;
}

void LocalAdNetwork::hideBanner(const std::string& adUnitId) {
    // The loaded advert and its headline are kept, so showing it again needs no new load.
    if (auto it = banners_.find(adUnitId); it != banners_.end()) it->second.shown = false;
}

void LocalAdNetwork::destroyBanner(const std::string& adUnitId) {
    // Both containers must change together, because screen() looks up each ordered id with at(),
    // which throws for a missing one. Pending timers find no view and stop.
    banners_.erase(adUnitId);
    std::erase(bannerOrder_, adUnitId);
}

void LocalAdNetwork::createMRec(const std::string& adUnitId, AdViewPosition position) {
    // Starts over like createBanner(), but no creation order is kept, as the screen has a single
    // MREC slot.
    mrecs_[adUnitId] = ViewAd{.position = position, .generation = ++generation_};
    loadView(mrecs_, adUnitId, Format::MRec);
}

void LocalAdNetwork::showMRec(const std::string& adUnitId) {
    if (auto it = mrecs_.find(adUnitId); it != mrecs_.end()) it->second.shown = true;
}

void LocalAdNetwork::hideMRec(const std::string& adUnitId) {
    if (auto it = mrecs_.find(adUnitId); it != mrecs_.end()) it->second.shown = false;
}

void LocalAdNetwork::destroyMRec(const std::string& adUnitId) { mrecs_.erase(adUnitId); }

void LocalAdNetwork::clickBanner(const std::string& adUnitId) {
    // A shown banner takes the click first; the MREC with the same id is tried only when no such
    // banner is shown.
    if (auto it = banners_.find(adUnitId); it != banners_.end() && it->second.shown)
        post([this, adUnitId] { BannerClicked.raise(adUnitId, info(adUnitId, Format::Banner)); });
    else if (auto m = mrecs_.find(adUnitId); m != mrecs_.end() && m->second.shown)
        post([this, adUnitId] { MRecClicked.raise(adUnitId, info(adUnitId, Format::MRec)); });
}

// ---- full-screen formats

void LocalAdNetwork::loadFullScreen(std::map<std::string, FullScreenAd>& ads, const std::string& adUnitId,
                                    Format f) {
    FullScreenAd& ad = ads[adUnitId];
    if (ad.state != LoadState::Idle) return;  // already loading or ready
    ad.state = LoadState::Loading;
    const std::uint64_t generation = ad.generation = ++generation_;
    after(drawLoadDelay(f), [this, &ads, adUnitId, f, generation] {
        FullScreenAd& a = ads[adUnitId];
        if (a.generation != generation) return;
        if (auto error = drawLoadOutcome(f)) {
            a.state = LoadState::Idle;
            post([this, adUnitId, f, e = *error] { loadFailedSignal(f).raise(adUnitId, e); });
            return;
        }
        a.state = LoadState::Ready;
        a.headline = nextHeadline();
        post([this, adUnitId, f] { loadedSignal(f).raise(adUnitId, info(adUnitId, f)); });
    });
}

void LocalAdNetwork::showFullScreen(std::map<std::string, FullScreenAd>& ads, const std::string& adUnitId,
                                    Format f, const std::string& placement) {
    // Reports a failed show on the format's own signal. The posted lambdas copy their values
    // because they run after this call has returned.
    auto failed = [&](ErrorCode code, const char* message) {
        const AdInfo i = info(adUnitId, f, placement);
        const ErrorInfo e{code, message};
        if (f == Format::Interstitial)
            post([this, adUnitId, e, i] { InterstitialDisplayFailed.raise(adUnitId, e, i); });
        else if (f == Format::Rewarded)
            post([this, adUnitId, e, i] { RewardedDisplayFailed.raise(adUnitId, e, i); });
        else
            post([this, adUnitId, e, i] { AppOpenDisplayFailed.raise(adUnitId, e, i); });
    };
    auto it = ads.find(adUnitId);
    if (it == ads.end() || it->second.state != LoadState::Ready)
        return failed(ErrorCode::FullscreenAdNotReady, "the advert is not loaded");

    // Going back to Idle here lets the next load start while this advert is still waiting or on
    // screen.
    it->second.state = LoadState::Idle;  // an advert shows once
    AdScreen::FullScreen s;
    s.kind = f == Format::Interstitial ? AdScreen::FullScreenKind::Interstitial
             : f == Format::Rewarded   ? AdScreen::FullScreenKind::Rewarded
                                       : AdScreen::FullScreenKind::AppOpen;
    s.adUnitId = adUnitId;
    s.placement = placement;
    // Copied into the queued advert, as a new load for the same unit will overwrite the stored
    // headline.
    s.headline = it->second.headline;
    // A rewarded video can be closed from the start. The others wait for the configured time, and
    // zero or less means at once.
    s.closeable = f == Format::Rewarded || config_.interstitialCloseAfterSeconds <= 0.0f;
    s.secondsToReward = f == Format::Rewarded ? config_.rewardedVideoSeconds : 0.0f;
    // Over another overlay it waits its turn; its displayed notification comes when it is up.
    fullScreens_.push_back(QueuedAd{overlays_->join(), s, false});
    // With nobody ahead in the line the advert comes up within this call.
    presentNext();
}

// A queued advert counts as on screen only once presented. The pointer refers into the queue and
// is dangling after finishFullScreen() removes the front.
AdScreen::FullScreen* LocalAdNetwork::onScreen() {
    return !fullScreens_.empty() && fullScreens_.front().presented ? &fullScreens_.front().ad : nullptr;
}

const AdScreen::FullScreen* LocalAdNetwork::onScreen() const {
    return !fullScreens_.empty() && fullScreens_.front().presented ? &fullScreens_.front().ad : nullptr;
}

void LocalAdNetwork::presentNext() {
    if (fullScreens_.empty()) return;
    QueuedAd& next = fullScreens_.front();
    // The presented flag makes repeated calls harmless: the displayed notification is posted once
    // per advert.
    if (next.presented || !overlays_->isFront(next.ticket)) return;
    next.presented = true;
    // The auto-close time is counted per advert, so the previous one's total must not carry over.
    closeableFor_ = 0.0f;
    const std::string adUnitId = next.ad.adUnitId;
    using Kind = AdScreen::FullScreenKind;
    const Format f = next.ad.kind == Kind::Interstitial ? Format::Interstitial
                     : next.ad.kind == Kind::Rewarded   ? Format::Rewarded
                                                        : Format::AppOpen;
    const AdInfo i = info(adUnitId, f, next.ad.placement);
    if (f == Format::Interstitial)
        post([this, adUnitId, i] { InterstitialDisplayed.raise(adUnitId, i); });
    else if (f == Format::Rewarded) {
        // The queue keeps its order, so handlers hear that the video is displayed before they hear
        // of its revenue.
        post([this, adUnitId, i] { RewardedDisplayed.raise(adUnitId, i); });
        post([this, adUnitId, i] { RewardedRevenuePaid.raise(adUnitId, i); });
    } else
        post([this, adUnitId, i] { AppOpenDisplayed.raise(adUnitId, i); });
}

void LocalAdNetwork::advanceFullScreen(float dt) {
    AdScreen::FullScreen* shown = onScreen();
    if (!shown) return;
    AdScreen::FullScreen& s = *shown;
    s.secondsShown += dt;
    if (s.kind == AdScreen::FullScreenKind::Rewarded) {
        // With a 5 second video and updates of 2 seconds the countdown reads 3, 1 and then 0, held
        // there by the maximum.
        s.secondsToReward = std::max(0.0f, config_.rewardedVideoSeconds - s.secondsShown);
        if (s.secondsToReward <= 0.0f && !s.rewardEarned) {
            // The flag keeps the reward to one notification, as the countdown stays at 0 on every
            // later frame.
            s.rewardEarned = true;
            const std::string id = s.adUnitId;
            const AdInfo i = info(id, Format::Rewarded, s.placement);
            const Reward r{config_.rewardLabel, config_.rewardAmount};
            post([this, id, r, i] { RewardedReceivedReward.raise(id, r, i); });
        }
    } else if (s.secondsShown >= config_.interstitialCloseAfterSeconds) {
        s.closeable = true;
    }
    // A rewarded video is closeable from its first frame, so auto-close waits for the reward
    // instead; otherwise it would forfeit it.
    const bool finished = s.kind == AdScreen::FullScreenKind::Rewarded ? s.rewardEarned : s.closeable;
    if (!finished || !autoClose_) return;
    // The frame that finishes the advert counts in full: with updates of 1 second and an
    // auto-close of 2, it closes on the second finished frame.
    closeableFor_ += dt;
    // Closing removes the advert that `s` refers to, so nothing may use it after this call.
    if (closeableFor_ >= *autoClose_) closeFullScreenAd();
}

bool LocalAdNetwork::closeFullScreenAd() {
    const AdScreen::FullScreen* shown = onScreen();
    if (!shown) return false;
    // The close button is checked for interstitial and app-open adverts only. A rewarded video
    // closed early posts its hidden notification without a reward.
    if (shown->kind != AdScreen::FullScreenKind::Rewarded && !shown->closeable) return false;
    finishFullScreen();
    return true;
}

// Requires an advert at the front of the queue; closeFullScreenAd() checks that one is on screen
// first.
void LocalAdNetwork::finishFullScreen() {
    // A copy, because the pop destroys the original while its id and placement are still needed.
    const AdScreen::FullScreen s = fullScreens_.front().ad;
    overlays_->leave(fullScreens_.front().ticket);
    fullScreens_.pop_front();
    const std::string id = s.adUnitId;
    switch (s.kind) {
        case AdScreen::FullScreenKind::Interstitial: {
            const AdInfo i = info(id, Format::Interstitial, s.placement);
            post([this, id, i] { InterstitialHidden.raise(id, i); });
            break;
        }
        case AdScreen::FullScreenKind::Rewarded: {
            const AdInfo i = info(id, Format::Rewarded, s.placement);
            post([this, id, i] { RewardedHidden.raise(id, i); });
            break;
        }
        case AdScreen::FullScreenKind::AppOpen: {
            const AdInfo i = info(id, Format::AppOpen, s.placement);
            post([this, id, i] { AppOpenHidden.raise(id, i); });
            break;
        }
    }
    // Called after the ticket is given up, so the next advert can be at the front. Its displayed
    // notification is queued behind this one's hidden.
    presentNext();
}

// Only reports the tap: the advert stays up and its countdown runs on.
void LocalAdNetwork::clickFullScreenAd() {
    const AdScreen::FullScreen* shown = onScreen();
    if (!shown) return;
    const std::string id = shown->adUnitId;
    if (shown->kind == AdScreen::FullScreenKind::Interstitial) {
        const AdInfo i = info(id, Format::Interstitial, shown->placement);
        post([this, id, i] { InterstitialClicked.raise(id, i); });
    } else if (shown->kind == AdScreen::FullScreenKind::Rewarded) {
        const AdInfo i = info(id, Format::Rewarded, shown->placement);
        post([this, id, i] { RewardedClicked.raise(id, i); });
    }
}

void LocalAdNetwork::loadInterstitial(const std::string& adUnitId) {
    // Each format has its own map, so one ad unit id can be loaded separately in several formats.
    loadFullScreen(interstitials_, adUnitId, Format::Interstitial);
}
bool LocalAdNetwork::isInterstitialReady(const std::string& adUnitId) const {
    // Looks up without creating an entry. The answer turns false as soon as the advert is shown,
    // since showing returns it to Idle.
    auto it = interstitials_.find(adUnitId);
    return it != interstitials_.end() && it->second.state == LoadState::Ready;
}
void LocalAdNetwork::showInterstitial(const std::string& adUnitId, const std::string& placement,
                                      const std::string&) {
    showFullScreen(interstitials_, adUnitId, Format::Interstitial, placement);
}

void LocalAdNetwork::loadRewardedAd(const std::string& adUnitId) {
    loadFullScreen(rewarded_, adUnitId, Format::Rewarded);
}
bool LocalAdNetwork::isRewardedAdReady(const std::string& adUnitId) const {
    auto it = rewarded_.find(adUnitId);
    return it != rewarded_.end() && it->second.state == LoadState::Ready;
}
void LocalAdNetwork::showRewardedAd(const std::string& adUnitId, const std::string& placement,
                                    const std::string&) {
    showFullScreen(rewarded_, adUnitId, Format::Rewarded, placement);
}

void LocalAdNetwork::loadAppOpenAd(const std::string& adUnitId) {
    loadFullScreen(appOpen_, adUnitId, Format::AppOpen);
}
bool LocalAdNetwork::isAppOpenAdReady(const std::string& adUnitId) const {
    auto it = appOpen_.find(adUnitId);
    return it != appOpen_.end() && it->second.state == LoadState::Ready;
}
void LocalAdNetwork::showAppOpenAd(const std::string& adUnitId, const std::string& placement,
                                   const std::string&) {
    showFullScreen(appOpen_, adUnitId, Format::AppOpen, placement);
}

// ---- what is on screen

AdScreen LocalAdNetwork::screen() const {
    // Starts from an empty value, so it allocates anew on each call, unlike the overload it fills
    // it with.
    AdScreen s;
    screen(s);
    return s;
}

namespace {
void assignView(AdScreen::View& to, const std::string& id, AdViewPosition position,
                const std::string& headline) {
    // assign() writes into the string's existing storage where the text fits, which lets a reused
    // screen avoid allocating.
    to.adUnitId.assign(id);
    to.position = position;
    to.headline.assign(headline);
}
}  // namespace

void LocalAdNetwork::screen(AdScreen& s) const {
    size_t shownBanners = 0;
    for (const std::string& id : bannerOrder_) {
        const ViewAd& v = banners_.at(id);
        // Being shown and being loaded are separate conditions, and a view needs both to be drawn.
        if (!v.shown || v.state != LoadState::Ready) continue;
        // Slots left from the previous call are overwritten first, and the list grows only when
        // they run out.
        if (shownBanners == s.banners.size()) s.banners.emplace_back();
        assignView(s.banners[shownBanners++], id, v.position, v.headline);
    }
    // Drops what the last call left over: three banners then and one now keeps the first slot and
    // removes two.
    s.banners.resize(shownBanners);
    bool mrec = false;
    // There is one slot, so with several ready and shown MRECs the last in id order is the one
    // reported.
    for (const auto& [id, v] : mrecs_) {
        if (!v.shown || v.state != LoadState::Ready) continue;
        if (!s.mrec) s.mrec = AdScreen::View{};
        assignView(*s.mrec, id, v.position, v.headline);
        mrec = true;
    }
    if (!mrec) s.mrec.reset();
    if (const AdScreen::FullScreen* shown = onScreen())
        s.fullScreen = *shown;  // assigns into an engaged one, reusing its strings
    else
        s.fullScreen.reset();
    // Asked of the line each time, so a dialog still waiting its turn is not reported as up.
    s.consentDialog = overlays_->isFront(consentDialog_);
    s.mediationDebugger = overlays_->isFront(debugger_);
}

}  // namespace engine::sdk
