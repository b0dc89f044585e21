#include "engine/core/FloatText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

// Long enough for any number in the general format a person writes; longer digit runs are
// read as far as this and end there.
constexpr int kMaxText = 128;

template <typename T>
T parse(const char* text, char** end) {
    if constexpr (sizeof(T) == sizeof(float))
        return std::strtof(text, end);
    else
        return std::strtod(text, end);
}

template <typename T>
std::to_chars_result writeShortest(char* first, char* last, T value) {
    char buf[64];
    int n = 0;
    if (std::isnan(value)) {
        n = std::snprintf(buf, sizeof buf, "%s", std::signbit(value) ? "-nan" : "nan");
    } else if (std::isinf(value)) {
        n = std::snprintf(buf, sizeof buf, "%s", value < 0 ? "-inf" : "inf");
    } else {
        // The fewest significant digits that read back exactly (at most 9 for float, 17 for double).
        const int most = sizeof(T) == sizeof(float) ? 9 : 17;
        for (int digits = 1; digits <= most; ++digits) {
            n = std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
            if (parse<T>(buf, nullptr) == value) break;
        }
        // %g writes exponents with two digits at least ("1e+20"), as <charconv> does.
    }
    if (n < 0 || n > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, buf, static_cast<std::size_t>(n));
    return {first + n, std::errc{}};
}

template <typename T>
std::from_chars_result readGeneral(const char* first, const char* last, T& value) {
    const char* p = first;
    if (p < last && *p == '-') ++p;
    // strtod would also skip spaces, take '+' and read hex; the general format does none of these.
    const bool digit = p < last && ((*p >= '0' && *p <= '9') || *p == '.');
    const bool word = p < last && (*p == 'i' || *p == 'I' || *p == 'n' || *p == 'N');
    if (!digit && !word) return {first, std::errc::invalid_argument};
    char buf[kMaxText + 1];
    std::size_t len =
        static_cast<std::size_t>(last - first) < kMaxText ? static_cast<std::size_t>(last - first) : kMaxText;
    std::memcpy(buf, first, len);
    buf[len] = '\0';
    // A "0x" prefix reads as the 0 alone.
    const std::size_t lead = static_cast<std::size_t>(p - first);
    if (digit && buf[lead] == '0' && (buf[lead + 1] == 'x' || buf[lead + 1] == 'X')) buf[lead + 1] = '\0';
    char* end = nullptr;
    errno = 0;
    const T parsed = parse<T>(buf, &end);
    if (end == buf) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - buf);
    if (errno == ERANGE && std::isinf(parsed)) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc{}};
}

}  // namespace

std::to_chars_result FloatText::write(char* first, char* last, double value) {
    return writeShortest(first, last, value);
}
std::to_chars_result FloatText::write(char* first, char* last, float value) {
    return writeShortest(first, last, value);
}

std::from_chars_result FloatText::read(const char* first, const char* last, double& value) {
    return readGeneral(first, last, value);
}
std::from_chars_result FloatText::read(const char* first, const char* last, float& value) {
    return readGeneral(first, last, value);
}

}  // namespace engine
