#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

/// Small readers for the one-line animation texts of scene files (clips, states, tracks,
/// transitions). Engine use.
namespace engine::animtext {

/// The words of `text`, split at spaces and tabs.
[[nodiscard]] std::vector<std::string_view> split(std::string_view text);
/// A whole word as a number (no trailing characters).
[[nodiscard]] std::optional<float> number(std::string_view word);
/// "TIME:V1,V2,..." with exactly `width` values (1..4).
[[nodiscard]] bool parseKey(std::string_view word, int width, float& time, std::array<float, 4>& value);

}  // namespace engine::animtext
