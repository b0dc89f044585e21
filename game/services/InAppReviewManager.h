#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

namespace engine::sdk {
class ReviewClient;
}

/// Asks the store's in-app review service for its rating prompt. One instance, kept across
/// scene loads, made from the "InAppReviewManager" template on first use.
class InAppReviewManager final : public engine::Component {
public:
    static void describe(engine::Fields<InAppReviewManager>& fields);
    InAppReviewManager();
    ~InAppReviewManager() override;

    /// The single manager; made from its template when none exists. Never null.
    [[nodiscard]] static InAppReviewManager* instance();

    /// Requests a review flow and launches it when the request succeeds. Nothing when disabled.
    void InAppReview();

    bool isEnable = false;

private:
    static InAppReviewManager* Instance;

    void onAwake() override;
    void onDestroy() override;
    void finished(const engine::sdk::ReviewClient* client);

    // Each request's own client, kept until its completion has run.
    std::vector<std::unique_ptr<engine::sdk::ReviewClient>> clients_;
    // Clients whose completion ran; released on the next request, never inside their own call.
    std::vector<std::unique_ptr<engine::sdk::ReviewClient>> retired_;
};
