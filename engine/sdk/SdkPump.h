#pragma once

#include <memory>

#include "engine/core/Engine.h"

namespace engine::sdk {

class LocalAdNetwork;
class LocalReviewService;

/// Drives the local services from the frame loop: at the start of every frame it advances the
/// advert network by the last frame's real time and delivers its queued notifications, and
/// delivers finished review requests, all on the main thread. Add it after the platform's
/// input subsystem.
class SdkPump final : public Subsystem {
public:
    SdkPump(std::shared_ptr<LocalAdNetwork> ads, std::shared_ptr<LocalReviewService> review);
    void beginFrame() override;

private:
    std::shared_ptr<LocalAdNetwork> ads_;
    std::shared_ptr<LocalReviewService> review_;
};

}  // namespace engine::sdk
