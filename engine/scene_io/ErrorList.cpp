#include "engine/scene_io/ErrorList.h"

#include "engine/core/Log.h"

namespace engine {

namespace {

// A message is one readable line whatever the file held: keys and names quoted from a damaged
// file may carry control characters or run for megabytes.
std::string oneLine(std::string m) {
    constexpr std::size_t kMaxLength = 400;
    for (char& c : m)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    if (m.size() > kMaxLength) {
        m.resize(kMaxLength);
        m += "...";
    }
    return m;
}

}  // namespace

void ErrorList::add(std::string message) {
    message = oneLine(std::move(message));
    if (seen_.count(message)) return;
    if (messages_.size() >= cap_) {
        ++dropped_;  // counted, not kept: a damaged file can hold millions of faults
        return;
    }
    seen_.insert(message);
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
