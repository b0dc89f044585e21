#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace engine {

/// The messages of one validation run, in the order found. Identical messages are kept once (a
/// broken template used ten times is one fault), and past `cap` they are only counted.
class ErrorList {
public:
    explicit ErrorList(std::size_t cap = kDefaultCap) : cap_(cap) {}

    static constexpr std::size_t kDefaultCap = 25;

    /// Adds one message ("file: /json/pointer: what is wrong").
    void add(std::string message);
    [[nodiscard]] bool empty() const { return messages_.empty() && dropped_ == 0; }
    /// Every message found (more than the cap shows as a closing "... more" line).
    [[nodiscard]] std::vector<std::string> messages() const;
    /// Number of distinct faults found, shown or not.
    [[nodiscard]] std::size_t count() const { return messages_.size() + dropped_; }
    /// Writes every message with Log::error.
    void log() const;

private:
    std::size_t cap_;
    std::vector<std::string> messages_;
    std::set<std::string, std::less<>> seen_;
    std::size_t dropped_ = 0;
};

}  // namespace engine
