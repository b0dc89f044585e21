/*
 * Runs a rating prompt paced by a date kept on disk. A client's request is queued and answered
 * from update(); its launch checks the pacing and takes a ticket in the overlay queue, and the
 * prompt is up once that ticket is first. An answer, from the player or the timer, gives the
 * ticket back. Client and service watch each other through weak pointers, so either may be
 * destroyed first.
 */
#include "engine/sdk/LocalReviewService.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/scene_io/JsonDocument.h"

namespace engine::sdk {

class LocalReviewService::Client final : public ReviewClient {
public:
    explicit Client(LocalReviewService& service) : service_(service), serviceAlive_(service.alive_) {}

    // The queued call holds the client only weakly, so destroying the client cancels its handler.
    // With the service already gone the request is dropped and the handler never runs.
    void requestReviewFlow(RequestDone done) override {
        if (serviceAlive_.expired()) return;
        std::weak_ptr<bool> mine = alive_;
        service_.finished_.push_back([mine, done = std::move(done), token = service_.nextToken_++] {
            if (!mine.expired()) done(0, ReviewInfo{token});
        });
    }
    void launchReviewFlow(const ReviewInfo&) override {
        if (!serviceAlive_.expired()) service_.launch();
    }

private:
    LocalReviewService& service_;
    std::weak_ptr<bool> serviceAlive_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

LocalReviewService::LocalReviewService(std::filesystem::path dataDir, int daysBetweenPrompts,
                                       std::shared_ptr<OverlayQueue> overlays)
    : dataDir_(std::move(dataDir)),
      days_(std::max(0, daysBetweenPrompts)),
      overlays_(overlays ? std::move(overlays) : std::make_shared<OverlayQueue>()) {}

// A prompt left in the shared line would block the overlays behind it. With no prompt the ticket
// is 0, which the queue ignores.
LocalReviewService::~LocalReviewService() { overlays_->leave(prompt_); }

std::unique_ptr<ReviewClient> LocalReviewService::createClient() { return std::make_unique<Client>(*this); }

void LocalReviewService::update(float realSeconds) {
    if (promptShown()) {
        promptSeconds_ += std::max(0.0f, realSeconds);
        if (autoDismiss_ && promptSeconds_ >= *autoDismiss_) answer(0);
    }
    // Counted first, so a request made from inside a handler waits for the next update().
    const size_t count = finished_.size();
    for (size_t i = 0; i < count && !finished_.empty(); ++i) {
        auto f = std::move(finished_.front());
        finished_.pop_front();
        f();
    }
}

bool LocalReviewService::promptAllowed() const {
    std::ifstream in(file());
    if (!in) return true;  // never shown
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const std::unique_ptr<JsonDocument> doc = JsonDocument::parse(text.str(), error);
    const Json lastShown = doc ? doc->root().find("lastShown") : Json();
    // Seconds since the epoch. Compared in seconds: a date far out of range (written by hand, or
    // damaged) must not overflow the clock's nanoseconds.
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(WallClock::now().time_since_epoch()).count();
    constexpr std::int64_t kDay = 24 * 60 * 60;
    // A date up to one day ahead of the clock is accepted, and then blocks the prompt like a
    // recent one.
    if (!lastShown.isInteger() || lastShown.isUnsigned() || lastShown.integer() < 0 ||
        lastShown.integer() > now + kDay) {
        Log::write("review record " + file().string() + " is damaged; treating the prompt as never shown");
        return true;
    }
    // With 30 days the difference must reach 2,592,000 seconds.
    return now - lastShown.integer() >= kDay * days_;
}

void LocalReviewService::recordShown(WallClock::TimePoint when) const {
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    const auto secs = std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch()).count();
    // Written beside and renamed over, so a crash never leaves half a record.
    const std::filesystem::path tmp = file().string() + ".tmp";
    {
        // The inner block closes the stream before the rename, so the text has left its buffer by
        // then.
        std::ofstream out(tmp, std::ios::trunc);
        if (!out) return;
        out << nlohmann::json{{"lastShown", secs}}.dump() << '\n';
    }
    std::filesystem::rename(tmp, file(), ec);
}

void LocalReviewService::launch() {
    if (prompt_ != 0 || !promptAllowed()) return;  // the store's own pacing: nothing to see
    prompt_ = overlays_->join();
    promptSeconds_ = 0.0f;
    // Recorded at launch, not when the prompt reaches the front, so one withdrawn while waiting
    // still uses up the period.
    recordShown(WallClock::now());
}

void LocalReviewService::answer(int stars) {
    if (!promptShown()) return;
    overlays_->leave(prompt_);
    prompt_ = 0;
    lastStars_ = std::clamp(stars, 0, 5);
}

}  // namespace engine::sdk
