#include "engine/scene_io/ErrorList.h"

#include "engine/core/Log.h"

namespace engine {

void ErrorList::add(std::string message) {
    if (!seen_.insert(message).second) return;
    if (messages_.size() >= cap_) {
        ++dropped_;
        return;
    }
    messages_.push_back(std::move(message));
}

std::vector<std::string> ErrorList::messages() const {
    std::vector<std::string> out = messages_;
    if (dropped_ > 0) out.push_back("... and " + std::to_string(dropped_) + " more errors");
    return out;
}

void ErrorList::log() const {
    for (const std::string& m : messages()) Log::error(m);
}

}  // namespace engine
