/*
 * Hands out rising tickets from 1 and keeps them in order of arrival; one can leave from any
 * position.
 */
#include "engine/sdk/OverlayQueue.h"

#include <algorithm>

namespace engine::sdk {

OverlayQueue::Ticket OverlayQueue::join() {
    const Ticket t = next_++;
    line_.push_back(t);
    return t;
}

void OverlayQueue::leave(Ticket ticket) {
    if (auto it = std::find(line_.begin(), line_.end(), ticket); it != line_.end()) line_.erase(it);
}

}  // namespace engine::sdk
