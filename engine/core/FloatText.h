#pragma once

#include <charconv>

namespace engine {

/// Floating-point numbers to text and back, round-tripping exactly as <charconv> does, for
/// standard libraries that lack the floating-point overloads (the web build's libc++ 13
/// gets std::to_chars / std::from_chars for float and double from these).
class FloatText {
public:
    /// Writes the fewest significant digits that read back as exactly `value`, in printf's %g
    /// form ("1", "0.25", "1e+20", "-0", "inf", "nan"; <charconv> may spell the same value
    /// otherwise, as "1e-04" for 0.0001). Fails with errc::value_too_large when [first, last) is too short.
    [[nodiscard]] static std::to_chars_result write(char* first, char* last, double value);
    [[nodiscard]] static std::to_chars_result write(char* first, char* last, float value);

    /// Reads a number in the general format (no leading space or '+', no hex) from the start of
    /// [first, last). errc::invalid_argument when none is there, errc::result_out_of_range
    /// when it does not fit; `value` is written only on success.
    [[nodiscard]] static std::from_chars_result read(const char* first, const char* last, double& value);
    [[nodiscard]] static std::from_chars_result read(const char* first, const char* last, float& value);
};

}  // namespace engine
