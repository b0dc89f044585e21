#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/sdk/ReviewService.h"
#include "engine/sdk/WallClock.h"

namespace engine::sdk {

/// The shipped game's review service: a small rating prompt drawn in the window. Like a store
/// it shows the prompt at most once in `daysBetweenPrompts` days, remembering the last time in
/// review.json in the data folder. Requests complete on the next update(), on the main thread.
class LocalReviewService final : public ReviewService {
public:
    LocalReviewService(std::filesystem::path dataDir, int daysBetweenPrompts);
    ~LocalReviewService() override;

    [[nodiscard]] std::unique_ptr<ReviewClient> createClient() override;
    /// Delivers finished requests. Main thread, once a frame.
    void update();

    /// The prompt is up.
    [[nodiscard]] bool promptShown() const { return prompt_; }
    /// The player's answer: 1..5 stars, or 0 for "not now". Closes the prompt.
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
    bool prompt_ = false;
    int lastStars_ = 0;
    int nextToken_ = 1;
};

}  // namespace engine::sdk
