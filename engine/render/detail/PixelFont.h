#pragma once

#include <array>
#include <cstdint>

namespace engine::detail {

/// A 5 × 7 pixel font for lettering in the 3D scene (signs): upper-case letters, digits, space
/// and . , - ' & /. Lower-case letters draw as upper-case; anything else as a blank.
namespace pixelfont {

inline constexpr int kColumns = 5;
inline constexpr int kRows = 7;
inline constexpr int kAdvance = 6;  ///< columns from one glyph's left edge to the next one's

/// Row r (0 = top) of the glyph of `c`: bit (kColumns - 1 - col) set where column col is lit.
[[nodiscard]] std::uint8_t row(char c, int r);

}  // namespace pixelfont
}  // namespace engine::detail
