#pragma once

#include <bit>
#include <cstdint>
#include <span>

namespace engine {

/// FNV-1a over the bit patterns of a digest's values: the per-frame check of a replay.
[[nodiscard]] inline std::uint32_t replayDigestHash(std::span<const double> values) {
    std::uint32_t h = 2166136261u;
    for (double v : values) {
        const auto bits = std::bit_cast<std::uint64_t>(v);
        for (int i = 0; i < 8; ++i) {
            h ^= static_cast<std::uint32_t>((bits >> (8 * i)) & 0xff);
            h *= 16777619u;
        }
    }
    return h;
}

}  // namespace engine
