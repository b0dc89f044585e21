#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/sdk/AdTypes.h"
#include "engine/sdk/LocalAdNetwork.h"

namespace engine {
class GameObject;
}

namespace engine::sdk {

class LocalAdNetwork;
class LocalReviewService;

/// Draws what the local advert network and review service have on screen, with the UI widgets,
/// on a canvas above every other: the banner strips and the MREC at their anchors (sized in
/// density-independent units at the screen's dpi), the full-screen interstitial with its close
/// button, the rewarded video with its countdown, the app-open screen, the consent question,
/// the mediation debugger and the rating prompt, one full-screen overlay at a time (the services
/// queue them), with the banners and the MREC hidden while one is up. Its buttons answer the
/// services, each from a key and a pad button too (a full-screen advert's close control from
/// Esc, Enter and pad B, once it is shown). A full-screen overlay catches every press over the
/// whole screen, so nothing behind it can be touched.
class AdOverlay final : public Component {
public:
    static void describe(Fields<AdOverlay>& fields);

    /// Makes the overlay's persistent object (kept across scene loads) for these services;
    /// either may be null.
    static AdOverlay& create(std::shared_ptr<LocalAdNetwork> ads, std::shared_ptr<LocalReviewService> review);
    /// The overlay made last and still alive, or null (the autopilot looks at it as a player
    /// looks at the screen).
    [[nodiscard]] static AdOverlay* current();

    // Button operations.
    void CloseAd();
    void ClickAd();
    /// A tap on a banner strip or the MREC (`pressed` is the strip).
    void ClickBanner(GameObject* pressed);
    void ConsentYes();
    void ConsentNo();
    void CloseDebugger();
    void Rate(int stars);
    void NotNow();

    /// The widgets, for tests and the autopilot (null when not built).
    [[nodiscard]] GameObject* fullScreenPanel() const { return fullScreen_; }
    [[nodiscard]] GameObject* closeButton() const { return closeButton_; }
    [[nodiscard]] GameObject* countdownLabel() const { return countdown_; }
    [[nodiscard]] GameObject* reviewPanel() const { return review_; }
    [[nodiscard]] const std::vector<GameObject*>& bannerStrips() const { return banners_; }
    [[nodiscard]] GameObject* mrecPanel() const { return mrec_; }
    [[nodiscard]] GameObject* consentPanel() const { return consent_; }
    /// A full-screen overlay (advert, consent question, debugger or rating prompt) is up.
    [[nodiscard]] bool covering() const;

private:
    void onLateUpdate() override;
    void onDestroy() override;
    void build();
    void sync();
    void syncViews(const AdScreen& s, bool viewsShown);
    void syncFullScreen(const AdScreen& s);
    void place(GameObject* view, AdViewPosition position, Vec2 sizeDip) const;

    bool suspending_ = false;  // a full-screen advert holds game time (Time::setSuspended)
    std::shared_ptr<LocalAdNetwork> ads_;
    std::shared_ptr<LocalReviewService> reviewService_;
    std::vector<GameObject*> banners_;
    AdScreen screen_;                     // what the network has up, refreshed in place every frame
    std::vector<std::string> bannerIds_;  // the ad unit each strip shows now
    std::string mrecId_;
    GameObject* mrec_ = nullptr;
    GameObject* fullScreen_ = nullptr;
    GameObject* headline_ = nullptr;
    GameObject* kindLabel_ = nullptr;
    GameObject* countdown_ = nullptr;
    GameObject* closeButton_ = nullptr;
    GameObject* closeLabel_ = nullptr;
    GameObject* consent_ = nullptr;
    GameObject* debugger_ = nullptr;
    GameObject* debuggerText_ = nullptr;
    GameObject* review_ = nullptr;
};

}  // namespace engine::sdk
