#pragma once

#include <functional>
#include <memory>
#include <optional>

namespace engine::sdk {

/// What a successful review-flow request hands back; launchReviewFlow takes it.
struct ReviewInfo {
    int token = 0;
};

/// One review conversation with the store. The request completes later, on the main thread,
/// unless the client was destroyed first (then its handler never runs).
class ReviewClient {
public:
    /// `error` is 0 for success; `info` is set only then.
    using RequestDone = std::function<void(int error, std::optional<ReviewInfo> info)>;

    ReviewClient() = default;
    ReviewClient(const ReviewClient&) = delete;
    ReviewClient& operator=(const ReviewClient&) = delete;
    virtual ~ReviewClient();

    virtual void requestReviewFlow(RequestDone done) = 0;
    /// Asks the store to show its prompt; the store decides whether it really appears.
    virtual void launchReviewFlow(const ReviewInfo& info) = 0;
};

/// The store's in-app review service the game codes against.
class ReviewService {
public:
    ReviewService() = default;
    ReviewService(const ReviewService&) = delete;
    ReviewService& operator=(const ReviewService&) = delete;
    virtual ~ReviewService();

    /// The installed service; when none was installed, one whose requests always fail.
    [[nodiscard]] static ReviewService& current();
    static void install(std::shared_ptr<ReviewService> service);

    [[nodiscard]] virtual std::unique_ptr<ReviewClient> createClient() = 0;
};

}  // namespace engine::sdk
