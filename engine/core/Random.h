#pragma once

#include <cstdint>

namespace engine {

/// The game's one seedable random source (class-wide, main thread). Same seed, same sequence.
class Random {
public:
    /// Restarts the sequence from `seed`.
    static void seed(std::uint64_t seed);
    /// Where the sequence stands: seed(state()) later continues it from here (replays).
    [[nodiscard]] static std::uint64_t state();
    /// An integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    [[nodiscard]] static int range(int minInclusive, int maxExclusive);
    /// A float in [minInclusive, maxInclusive].
    [[nodiscard]] static float range(float minInclusive, float maxInclusive);
    /// A float in [0, 1].
    [[nodiscard]] static float value();
};

}  // namespace engine
