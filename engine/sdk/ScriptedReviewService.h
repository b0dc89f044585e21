#pragma once

#include <memory>
#include <vector>

#include "engine/sdk/ReviewService.h"

namespace engine::sdk {

/// A review service for tests: requests wait until the test completes them.
class ScriptedReviewService final : public ReviewService {
public:
    std::unique_ptr<ReviewClient> createClient() override;

    /// Completes the oldest pending request with `error` (0: success). False when none is
    /// pending or its client is gone.
    bool completeNext(int error = 0);

    [[nodiscard]] int clientsCreated() const { return clientsCreated_; }
    [[nodiscard]] int requests() const { return requests_; }
    [[nodiscard]] int launches() const { return launches_; }
    [[nodiscard]] size_t pending() const { return pending_.size(); }

private:
    class Client;
    struct Pending {
        std::weak_ptr<bool> alive;
        ReviewClient::RequestDone done;
    };
    int clientsCreated_ = 0;
    int requests_ = 0;
    int launches_ = 0;
    int nextToken_ = 1;
    std::vector<Pending> pending_;
};

}  // namespace engine::sdk
