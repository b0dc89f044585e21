/*
 * Builds a fixed set of UI panels once and then, on every late update, makes them match what the
 * advert network and the review service report. create() makes the root object, hands it the
 * services, runs build() and then a first sync(). Each sync() refreshes the screen_ snapshot and
 * passes it to syncViews() and syncFullScreen(), which only show, hide, move and retext existing
 * widgets. Presses travel the other way: a button calls an operation registered in describe(),
 * which forwards to a service, and the visible result comes with a later sync().
 */
#include "engine/sdk/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/sdk/LocalAdNetwork.h"
#include "engine/sdk/LocalReviewService.h"
#include "engine/sdk/MRecSlot.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModalLayer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::sdk {

namespace {

// The most banners drawn at once; syncViews() leaves out entries of the network's list beyond this
// many.
constexpr int kBannerStrips = 4;
constexpr int kOverlaySortOrder = 1000;  // above every scene canvas
constexpr Color kAdBlue{0.13f, 0.36f, 0.72f, 1.0f};
constexpr Color kAdCream{0.98f, 0.96f, 0.90f, 1.0f};
constexpr Color kInk{0.12f, 0.13f, 0.16f, 1.0f};
constexpr Color kShade{0.0f, 0.0f, 0.0f, 0.85f};
constexpr Color kGold{0.96f, 0.72f, 0.10f, 1.0f};

using ui::Image;
using ui::RectTransform;
using ui::Text;

// Reuses a RectTransform that is already there, so it can be called again on a placed object:
// build() does so to shrink panels that first filled their parent, and the syncs do so to move
// adverts. Callers pass two equal anchors with a real size for a fixed box, or spread anchors with
// a zero size to fill the area between them.
ui::RectTransform& rect(GameObject* o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
    auto* r = o->getComponent<RectTransform>();
    if (!r) r = &o->addComponent<RectTransform>();
    r->setAnchors(anchorMin, anchorMax);
    r->setPivot(pivot);
    r->setAnchoredPosition(position);
    r->setSizeDelta(size);
    return *r;
}

// Fills its parent until the caller narrows it with a second rect() call.
GameObject* panel(const char* name, GameObject* parent, Color color,
                  Image::Shape shape = Image::Shape::Rectangle) {
    GameObject* o = GameObject::create(name, parent);
    rect(o, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& image = o->addComponent<Image>();
    image.setColor(color);
    image.setShape(shape);
    if (shape == Image::Shape::Rounded) image.setCornerRadius(12.0f);
    return o;
}

GameObject* label(const char* name, GameObject* parent, const std::string& text, float size, Color color,
                  Text::Alignment alignment = Text::Alignment::MiddleCenter) {
    GameObject* o = GameObject::create(name, parent);
    rect(o, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& t = o->addComponent<Text>();
    t.setText(text);
    t.setFontSize(size);
    t.setColor(color);
    t.setAlignment(alignment);
    // A label covers its whole parent, so as a raycast target it would take the presses meant for
    // the button under it.
    t.setRaycastTarget(false);
    return o;
}

// Every overlay button has keys and a pad button, shown in its caption, so an overlay never
// needs a pointer. The overlay's canvas is above every other, so its shortcuts come first.
GameObject* button(const char* name, GameObject* parent, const std::string& text, GameObject* target,
                   const char* operation, std::vector<std::string> keys, std::vector<std::string> pads,
                   const std::string& argument = {}) {
    GameObject* o = panel(name, parent, kGold, Image::Shape::Rounded);
    auto& b = o->addComponent<ui::Button>();
    // The prefix and the operation must together match a name registered in describe(). The
    // argument travels as text, so "3" reaches Rate as the number 3.
    b.setOnClick(ui::OperationBinding{target, std::string("AdOverlay.") + operation, argument});
    b.setKeys(std::move(keys));
    b.setPadButtons(std::move(pads));
    // The caption has to stay the button's first child, because build() fetches the close button's
    // caption with child(0).
    label("Label", o, text, 22.0f, kInk);
    return o;
}

// Gives null for a null object or one without a Text. Callers that use the result unchecked rely
// on the object having come from label().
Text* textOf(GameObject* o) { return o ? o->getComponent<Text>() : nullptr; }

}  // namespace

// These names are the ones the click bindings in build() spell out as strings, so a renamed
// operation must be changed in both places.
void AdOverlay::describe(Fields<AdOverlay>& f) {
    f.call("CloseAd", &AdOverlay::CloseAd)
        .call("ClickAd", &AdOverlay::ClickAd)
        .call("ClickBanner", &AdOverlay::ClickBanner)
        .call("ConsentYes", &AdOverlay::ConsentYes)
        .call("ConsentNo", &AdOverlay::ConsentNo)
        .call("CloseDebugger", &AdOverlay::CloseDebugger)
        .call("Rate", &AdOverlay::Rate)
        .call("NotNow", &AdOverlay::NotNow);
}

namespace {
// A plain pointer that owns nothing; onDestroy() clears it so that current() does not return a
// destroyed overlay.
AdOverlay*& latest() {
    static AdOverlay* o = nullptr;
    return o;
}
}  // namespace

AdOverlay* AdOverlay::current() { return latest(); }

void AdOverlay::onDestroy() {
    // An older overlay may be destroyed after a newer one was made, and must not erase the newer
    // one's entry.
    if (latest() == this) latest() = nullptr;
    // Without this, an overlay destroyed in the middle of an interstitial would leave game time
    // held, as no later sync() of its own would release it.
    if (suspending_) Time::setSuspended(false);
}

AdOverlay& AdOverlay::create(std::shared_ptr<LocalAdNetwork> ads,
                             std::shared_ptr<LocalReviewService> review) {
    GameObject* root = GameObject::create("AdOverlay");
    root->dontDestroyOnLoad();
    auto& canvas = root->addComponent<ui::Canvas>();
    canvas.setSortOrder(kOverlaySortOrder);
    canvas.setScaleWithScreen(false);  // one unit, one pixel: adverts are sized by dpi
    auto& overlay = root->addComponent<AdOverlay>();
    overlay.ads_ = std::move(ads);
    overlay.reviewService_ = std::move(review);
    // The widgets must exist before sync(), which uses most of them without a null check. Syncing
    // at once sets each panel's visibility before the caller gets the overlay.
    overlay.build();
    overlay.sync();
    latest() = &overlay;
    return overlay;
}

void AdOverlay::build() {
    GameObject* root = &gameObject();
    for (int i = 0; i < kBannerStrips; ++i) {
        GameObject* strip = panel("Banner", root, kAdBlue);
        // An advertiser's headline is shown as the network sent it, in no table of ours.
        textOf(label("Headline", strip, "", 16.0f, Color::white()))->setTranslated(false);
        auto& tapStrip = strip->addComponent<ui::Button>();
        tapStrip.setOnClick(ui::OperationBinding{root, "AdOverlay.ClickBanner", {}});
        tapStrip.setFocusable(false);  // an advert is for the pointer: focus stays on the screen's controls
        banners_.push_back(strip);
    }
    // Keeps one id per strip under the same index as banners_; syncViews() and ClickBanner() walk
    // both lists together.
    bannerIds_.resize(banners_.size());
    mrec_ = panel("MRec", root, kAdCream);
    auto& tapMrec = mrec_->addComponent<ui::Button>();
    tapMrec.setOnClick(ui::OperationBinding{root, "AdOverlay.ClickBanner", {}});
    tapMrec.setFocusable(false);
    // The badge is made first, which makes the headline child 1, the index syncViews() asks for.
    label("Badge", mrec_, "Ad", 14.0f, kInk, Text::Alignment::UpperLeft);
    textOf(label("Headline", mrec_, "", 22.0f, kInk))->setTranslated(false);

    fullScreen_ = panel("FullScreenAd", root, kShade);  // catches every press behind it
    fullScreen_->addComponent<ui::ModalLayer>();        // not even the back key reaches the screen behind
    GameObject* card = panel("Creative", fullScreen_, kAdCream, Image::Shape::Rounded);
    // The card takes the middle 80% of the width and 70% of the height, leaving the shade visible
    // around it.
    rect(card, {0.1f, 0.15f}, {0.9f, 0.85f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& tapCard = card->addComponent<ui::Button>();
    tapCard.setOnClick(ui::OperationBinding{root, "AdOverlay.ClickAd", {}});
    tapCard.setFocusable(false);  // focus waits for the close control
    kindLabel_ = label("Kind", card, "Advertisement", 20.0f, kInk, Text::Alignment::UpperCenter);
    headline_ = label("Headline", card, "", 44.0f, kAdBlue);
    textOf(headline_)->setTranslated(false);
    countdown_ = label("Countdown", card, "", 24.0f, kInk, Text::Alignment::LowerCenter);
    closeButton_ =
        button("CloseButton", fullScreen_, "Close (Esc)", root, "CloseAd", {"Escape", "Enter"}, {"B"});
    // Anchor and pivot are both the upper-right corner, so the negative offset moves the button 24
    // units inwards from each edge.
    rect(closeButton_, {1, 1}, {1, 1}, {1, 1}, {-24, -24}, {300, 56});
    closeLabel_ = closeButton_->child(0);

    consent_ = panel("ConsentDialog", root, kShade);
    consent_->addComponent<ui::ModalLayer>();  // not even the back key reaches the screen behind
    GameObject* consentCard = panel("Card", consent_, kAdCream, Image::Shape::Rounded);
    rect(consentCard, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {620, 300});
    label("Question", consentCard, "May we show adverts chosen for your interests?", 26.0f, kInk);
    // The two answers are centred at a quarter and three quarters of the 620-unit card, at 155 and
    // 465. Being 260 wide they span 25 to 285 and 335 to 595, so a wider button or a narrower card
    // eats into the 50 units between them.
    rect(button("Yes", consentCard, "Yes, allow (Enter)", root, "ConsentYes", {"Enter", "Y"}, {"A"}),
         {0.25f, 0}, {0.25f, 0}, {0.5f, 0}, {0, 24}, {260, 56});
    rect(button("No", consentCard, "No, thanks (Esc)", root, "ConsentNo", {"Escape", "N"}, {"B"}), {0.75f, 0},
         {0.75f, 0}, {0.5f, 0}, {0, 24}, {260, 56});

    debugger_ = panel("MediationDebugger", root, kShade);
    debugger_->addComponent<ui::ModalLayer>();  // not even the back key reaches the screen behind
    debuggerText_ = label("State", debugger_, "", 22.0f, Color::white(), Text::Alignment::UpperLeft);
    textOf(debuggerText_)->setTranslated(false);  // a developer's tool, in English only
    rect(debuggerText_, {0.05f, 0.2f}, {0.95f, 0.95f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    rect(button("Close", debugger_, "Close (Esc)", root, "CloseDebugger", {"Escape", "Enter"}, {"B"}),
         {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 24}, {200, 56});

    review_ = panel("RatingPrompt", root, Color{0, 0, 0, 0.6f});
    review_->addComponent<ui::ModalLayer>();  // not even the back key reaches the screen behind
    GameObject* reviewCard = panel("Card", review_, kAdCream, Image::Shape::Rounded);
    rect(reviewCard, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {560, 280});
    GameObject* ask = label("Question", reviewCard, "Enjoying the ride? Rate the game!", 28.0f, kInk,
                            Text::Alignment::UpperCenter);
    rect(ask, {0, 1}, {1, 1}, {0.5f, 1}, {0, -24}, {0, 50});
    // The digit keys give as many stars; the pad's A gives five, as a store's main button would.
    for (int star = 1; star <= 5; ++star) {
        GameObject* b = button(
            "Star", reviewCard, std::to_string(star) + " *", root, "Rate", {std::to_string(star)},
            star == 5 ? std::vector<std::string>{"A"} : std::vector<std::string>{}, std::to_string(star));
        // Left edges stand 0.16 of the 560-unit card apart, which is 89.6 units, so buttons 80
        // wide leave a gap of 9.6. The fifth starts at 414.4 and ends at 494.4, inside the card.
        rect(b, {0.1f + 0.16f * static_cast<float>(star - 1), 0.5f},
             {0.1f + 0.16f * static_cast<float>(star - 1), 0.5f}, {0, 0.5f}, {0, 0}, {80, 56});
    }
    rect(button("NotNow", reviewCard, "Not now (Esc)", root, "NotNow", {"Escape"}, {"B"}), {0.5f, 0},
         {0.5f, 0}, {0.5f, 0}, {0, 20}, {220, 50});
}

void AdOverlay::onLateUpdate() { sync(); }

void AdOverlay::place(GameObject* view, AdViewPosition position, Vec2 sizeDip) const {
    const float scale = Input::screenDpi() / 160.0f;  // density-independent units to pixels
    const Vec2 anchor = screenAnchor(position);
    // The same point serves as anchor and pivot, so a view at BottomRight has its own lower-right
    // corner on the screen's. At 320 dpi the scale is 2, and a 320 by 50 banner becomes 640 by 100
    // pixels; rounding keeps the size in whole pixels.
    rect(view, anchor, anchor, anchor, {0, 0},
         {std::round(sizeDip.x * scale), std::round(sizeDip.y * scale)});
}

void AdOverlay::sync() {
    // With no network, nothing writes screen_ and it keeps its initial state.
    if (ads_) ads_->screen(screen_);
    const AdScreen& s = screen_;
    const bool prompt = reviewService_ && reviewService_->promptShown();
    // A full-screen overlay hides the banners and the MREC: one thing on screen at a time.
    syncViews(s, !s.fullScreen && !s.consentDialog && !s.mediationDebugger && !prompt);
    syncFullScreen(s);
    if (review_) review_->setActive(prompt);
    // The game behind an interstitial or a rewarded video stands still until it closes: fuel,
    // timers and traffic do not run on while the player cannot see or drive. The app-open
    // advert comes over the start-up splash or after an absence, when nothing is running.
    suspending_ = s.fullScreen && s.fullScreen->kind != AdScreen::FullScreenKind::AppOpen;
    // Only the full-screen advert counts here: the consent question, the debugger and the rating
    // prompt do not hold game time. The flag is kept so that onDestroy() knows whether there is a
    // hold to release.
    Time::setSuspended(suspending_);
}

// Reads the panels as the last sync() left them, so a change in a service shows here only after
// the next one. Banners and the MREC do not count.
bool AdOverlay::covering() const {
    for (const GameObject* o : {fullScreen_, consent_, debugger_, review_})
        if (o && o->activeSelf()) return true;
    return false;
}

void AdOverlay::syncViews(const AdScreen& s, bool viewsShown) {
    // Strips are matched to banners by index: with two banners, strips 0 and 1 are shown and the
    // rest hidden. A hidden strip loses its id, so ClickBanner() sends nothing for it.
    for (size_t i = 0; i < banners_.size(); ++i) {
        const bool shown = viewsShown && i < s.banners.size();
        banners_[i]->setActive(shown);
        if (!shown) {
            bannerIds_[i].clear();
            continue;
        }
        bannerIds_[i].assign(s.banners[i].adUnitId);
        place(banners_[i], s.banners[i].position, {320, 50});
        if (Text* t = textOf(banners_[i]->child(0))) {
            t->assignText(s.banners[i].headline);
            // The headline is 36% of the strip's height in pixels: 18 at 160 dpi and 36 at 320
            // dpi. The floor of 9 keeps it from shrinking further on very low dpi.
            t->setFontSize(std::max(9.0f, std::round(Input::screenDpi() / 160.0f * 50.0f * 0.36f)));
        }
    }
    mrec_->setActive(viewsShown && s.mrec.has_value());
    // Unlike a strip's id, this one follows the network even while the view is hidden, and is
    // cleared only when there is no MREC.
    if (s.mrec)
        mrecId_.assign(s.mrec->adUnitId);
    else
        mrecId_.clear();
    if (s.mrec) {
        // The screen's own place for it, where it has one; else the network's anchor.
        const float scale = Input::screenDpi() / 160.0f;
        const Vec2 natural{std::round(300.0f * scale), std::round(250.0f * scale)};
        // The box is given by its centre, measured from the canvas's lower-left corner, hence the
        // zero anchors and the middle pivot. At 320 dpi the natural size offered is 600 by 500
        // pixels, the same as place() works out for the fallback.
        if (const std::optional<MRecSlot::Box> box = MRecSlot::place(natural))
            rect(mrec_, {0, 0}, {0, 0}, {0.5f, 0.5f}, box->center, box->size);
        else
            place(mrec_, s.mrec->position, {300, 250});
        if (Text* t = textOf(mrec_->child(1))) t->assignText(s.mrec->headline);
    }
    consent_->setActive(s.consentDialog);
    debugger_->setActive(s.mediationDebugger);
    // The text is put together only while the debugger is up. Its banner count is the network's,
    // as the strips themselves are hidden at that time.
    if (s.mediationDebugger) {
        if (Text* t = textOf(debuggerText_))
            t->setText(std::string("Mediation debugger\nNetwork: Local\nInitialised: ") +
                       (ads_->isInitialized() ? "yes" : "no") +
                       "\nUser consent: " + (ads_->hasUserConsent() ? "yes" : "no") +
                       "\nBanners on screen: " + std::to_string(s.banners.size()));
    }
}

void AdOverlay::syncFullScreen(const AdScreen& s) {
    const std::optional<AdScreen::FullScreen>& f = s.fullScreen;
    fullScreen_->setActive(f.has_value());
    // The texts keep their last content while hidden; the call that shows the panel again also
    // rewrites them.
    if (!f) return;
    textOf(headline_)->assignText(f->headline);
    using Kind = AdScreen::FullScreenKind;
    textOf(kindLabel_)->assignText(f->kind == Kind::AppOpen ? "A word from our sponsor" : "Advertisement");
    char countdown[48] = "";
    const char* close = "Close (Esc)";
    Text* countdownText = textOf(countdown_);
    if (f->kind == Kind::Rewarded) {
        if (f->rewardEarned) {
            countdownText->assignText("Reward earned!");
        } else {
            // Formatted again only when the second changes, so that the countdown follows the
            // language without building a text every frame.
            std::snprintf(countdown, sizeof countdown, "Reward in %d s",
                          static_cast<int>(std::ceil(f->secondsToReward)));
            // Both texts round the remaining time up, so 14.2 seconds reads 15 and the last second
            // reads 1. The comparison and the shown text must round alike, or the check would no
            // longer follow the displayed second.
            if (countdownText->text() != countdown)
                countdownText->setFormatted(
                    "Reward in {0} s", {std::to_string(static_cast<int>(std::ceil(f->secondsToReward)))});
        }
        if (!f->rewardEarned) close = "Skip, no reward (Esc)";
    } else {
        // The buffer is still empty here, which wipes the countdown or reward message an earlier
        // rewarded video left behind.
        countdownText->assignText(countdown);
    }
    if (f->kind == Kind::AppOpen) close = "Continue (Esc)";
    textOf(closeLabel_)->assignText(close);
    // The network decides when the advert may be closed; until then the player gets no close
    // control.
    closeButton_->setActive(f->closeable);
}

void AdOverlay::CloseAd() {
    if (ads_) ads_->closeFullScreenAd();
}
void AdOverlay::ClickAd() {
    if (ads_) ads_->clickFullScreenAd();
}
// The pressed object tells which advert was tapped, since the strips and the MREC share this one
// operation. An empty id means the view has no advert to report, and the tap is dropped.
void AdOverlay::ClickBanner(GameObject* pressed) {
    if (!ads_ || !pressed) return;
    if (pressed == mrec_ && !mrecId_.empty()) ads_->clickBanner(mrecId_);
    for (size_t i = 0; i < banners_.size(); ++i)
        if (banners_[i] == pressed && !bannerIds_[i].empty()) ads_->clickBanner(bannerIds_[i]);
}

void AdOverlay::ConsentYes() {
    if (ads_) ads_->answerConsent(true);
}
void AdOverlay::ConsentNo() {
    if (ads_) ads_->answerConsent(false);
}
void AdOverlay::CloseDebugger() {
    if (ads_) ads_->closeMediationDebugger();
}
void AdOverlay::Rate(int stars) {
    if (reviewService_) reviewService_->answer(stars);
}
// Zero stands for no rating, which keeps it apart from the 1 to 5 the star buttons send.
void AdOverlay::NotNow() {
    if (reviewService_) reviewService_->answer(0);
}

}  // namespace engine::sdk
