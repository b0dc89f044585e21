#include "engine/sdk/ReviewService.h"

namespace engine::sdk {

namespace {

constexpr int kNoStore = -1;

class NoStoreClient final : public ReviewClient {
public:
    // Fails at once, so the handler runs before requestReviewFlow() returns.
    void requestReviewFlow(RequestDone done) override { done(kNoStore, std::nullopt); }
    void launchReviewFlow(const ReviewInfo&) override {}
};

class NoStore final : public ReviewService {
public:
    std::unique_ptr<ReviewClient> createClient() override { return std::make_unique<NoStoreClient>(); }
};

std::shared_ptr<ReviewService>& installed() {
    static std::shared_ptr<ReviewService> service;
    return service;
}

}  // namespace

ReviewClient::~ReviewClient() = default;
ReviewService::~ReviewService() = default;

ReviewService& ReviewService::current() {
    auto& s = installed();
    if (!s) s = std::make_shared<NoStore>();
    return *s;
}

void ReviewService::install(std::shared_ptr<ReviewService> service) { installed() = std::move(service); }

}  // namespace engine::sdk
