// Included first in every C++ file of the web build: the pieces of the C++20 library that
// emscripten's libc++ 13 lacks and the code uses.
#pragma once

#include <bit>
#include <charconv>

#include "../../../engine/core/FloatText.h"

namespace std {
inline to_chars_result to_chars(char* first, char* last, float value) {
    return engine::FloatText::write(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return engine::FloatText::write(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return engine::FloatText::read(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return engine::FloatText::read(first, last, value);
}
}  // namespace std

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From), "bit_cast between types of one size");
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
