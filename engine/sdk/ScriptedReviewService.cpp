/*
 * Lets clients queue review requests and count launches in the service they point back to, which
 * must outlive them, until completeNext answers the oldest.
 */
#include "engine/sdk/ScriptedReviewService.h"

namespace engine::sdk {

class ScriptedReviewService::Client final : public ReviewClient {
public:
    explicit Client(ScriptedReviewService& service) : service_(service) {}
    void requestReviewFlow(RequestDone done) override {
        ++service_.requests_;
        service_.pending_.push_back(Pending{alive_, std::move(done)});
    }
    void launchReviewFlow(const ReviewInfo&) override { ++service_.launches_; }

private:
    ScriptedReviewService& service_;
    // The queue gets only a weak reference to this, so destroying the client expires its requests.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

std::unique_ptr<ReviewClient> ScriptedReviewService::createClient() {
    ++clientsCreated_;
    return std::make_unique<Client>(*this);
}

bool ScriptedReviewService::completeNext(int error) {
    if (pending_.empty()) return false;
    // Leaves the queue before its callback runs, so the callback may queue another; a request
    // whose client is gone is used up too.
    Pending p = std::move(pending_.front());
    pending_.erase(pending_.begin());
    if (p.alive.expired()) return false;
    if (error == 0)
        p.done(0, ReviewInfo{nextToken_++});
    else
        p.done(error, std::nullopt);
    return true;
}

}  // namespace engine::sdk
