#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/replay/StateDigest.h"

class TimeerScript;

namespace app {

/// The game's state as a replay checks it: the scene and level, the cash, the passengers on
/// board, the fuel clock, the time scale, and the bus's position (m) and rotation (quaternion).
class GameStateDigest final : public engine::StateDigest {
public:
    [[nodiscard]] std::span<const std::string_view> names() const override;
    void sample(std::span<double> values) const override;

private:
    [[nodiscard]] const TimeerScript* timer() const;

    // The level's fuel clock, looked up again whenever the world's make-up changes.
    mutable const TimeerScript* timer_ = nullptr;
    mutable std::uint64_t timerVersion_ = 0;
};

}  // namespace app
