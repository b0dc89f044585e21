#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "engine/sdk/OverlayQueue.h"
#include "engine/sdk/ReviewService.h"
#include "engine/sdk/WallClock.h"

namespace engine::sdk {

/// The shipped game's review service: a small rating prompt drawn in the window. Like a store
/// it shows the prompt at most once in `daysBetweenPrompts` days, remembering the last time in
/// review.json in the data folder. Requests complete on the next update(), on the main thread.
/// The prompt waits its turn in `overlays` (shared with the advert network): over an advert it
/// comes up once the advert is closed.
class LocalReviewService final : public ReviewService {
public:
    /// `overlays` null: a line of its own.
    LocalReviewService(std::filesystem::path dataDir, int daysBetweenPrompts,
                       std::shared_ptr<OverlayQueue> overlays = nullptr);
    ~LocalReviewService() override;

    [[nodiscard]] std::unique_ptr<ReviewClient> createClient() override;
    /// Delivers finished requests and counts the prompt's time on screen. Main thread, once a
    /// frame, with the last frame's real seconds.
    void update(float realSeconds = 0.0f);
    /// The prompt answers "not now" by itself this long after it came up (runs with nobody at
    /// the screen); empty: only the player answers it.
    void setAutoDismiss(std::optional<float> seconds) { autoDismiss_ = seconds; }

    /// The prompt is up (its turn has come).
    [[nodiscard]] bool promptShown() const { return overlays_->isFront(prompt_); }
    /// The prompt was launched and waits behind another overlay.
    [[nodiscard]] bool promptWaiting() const { return prompt_ != 0 && !promptShown(); }
    /// The player's answer: 1..5 stars, or 0 for "not now". Closes the prompt; ignored while
    /// it is not on screen.
    void answer(int stars);
    /// The last answer given (0 when none or "not now").
    [[nodiscard]] int lastStars() const { return lastStars_; }
    [[nodiscard]] std::filesystem::path file() const { return dataDir_ / "review.json"; }

private:
    class Client;
    void launch();
    [[nodiscard]] bool promptAllowed() const;
    void recordShown(WallClock::TimePoint when) const;

    std::filesystem::path dataDir_;
    int days_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::deque<std::function<void()>> finished_;
    std::shared_ptr<OverlayQueue> overlays_;
    OverlayQueue::Ticket prompt_ = 0;  // 0: not launched
    float promptSeconds_ = 0.0f;       // on screen so far
    std::optional<float> autoDismiss_;
    int lastStars_ = 0;
    int nextToken_ = 1;
};

}  // namespace engine::sdk
