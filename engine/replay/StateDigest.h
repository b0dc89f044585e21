#pragma once

#include <span>
#include <string_view>

namespace engine {

/// What a replay checks: a fixed list of named numbers describing the game's state (the game
/// says which: a vehicle's pose, money, timers). Sampled at the end of every frame while
/// recording or playing back, so it must be cheap and allocate nothing.
class StateDigest {
public:
    virtual ~StateDigest() = default;
    /// The fields' names, fixed for the life of the digest (at most ReplayFrame::kMaxDigestFields).
    [[nodiscard]] virtual std::span<const std::string_view> names() const = 0;
    /// Writes the current value of each field, in names() order, into `values`.
    virtual void sample(std::span<double> values) const = 0;
};

}  // namespace engine
