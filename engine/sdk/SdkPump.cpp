#include "engine/sdk/SdkPump.h"

#include "engine/core/Time.h"
#include "engine/sdk/LocalAdNetwork.h"
#include "engine/sdk/LocalReviewService.h"

namespace engine::sdk {

SdkPump::SdkPump(std::shared_ptr<LocalAdNetwork> ads, std::shared_ptr<LocalReviewService> review)
    : ads_(std::move(ads)), review_(std::move(review)) {}

void SdkPump::beginFrame() {
    // Before Time::beginFrame, so this is the previous frame's real step (0 on the first frame).
    const float realSeconds = Time::frameCount() > 0 ? Time::unscaledDeltaTime() : 0.0f;
    if (ads_) ads_->update(realSeconds);
    if (review_) review_->update(realSeconds);
}

}  // namespace engine::sdk
