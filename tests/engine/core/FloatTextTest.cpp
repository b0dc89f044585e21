/*
 * Checks the conversion of floats and doubles to text and back over a pair of pointers, with
 * results shaped like those of <charconv>: an end pointer and an error code. The written helper
 * feeds the exact-text checks and the round trips, where its output is read back and compared with
 * the starting value. The remaining tests cover a buffer that is too small, the accepted syntax
 * and the end of the input range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/FloatText.h"

namespace {

template <typename T>
std::string written(T v) {
    // The text is cut at the returned end pointer, so nothing here relies on a terminating zero.
    char buf[64];
    auto [end, ec] = engine::FloatText::write(buf, buf + sizeof buf, v);
    EXPECT_EQ(ec, std::errc{});
    return std::string(buf, end);
}

TEST(FloatText, WritesTheFewestDigitsThatReadBackExactly) {
    EXPECT_EQ(written(1.0f), "1");
    EXPECT_EQ(written(0.25f), "0.25");
    EXPECT_EQ(written(0.1f), "0.1");
    // Compared as text because -0.0f == 0.0f would hide a lost sign.
    EXPECT_EQ(written(-0.0f), "-0");
    EXPECT_EQ(written(1e20), "1e+20");
    EXPECT_EQ(written(std::numeric_limits<float>::infinity()), "inf");
    EXPECT_EQ(written(std::nanf("")), "nan");
    // Values that need every digit still come back bit for bit.
    for (float v : {0.1f + 0.2f, 3.4028235e38f, 1.17549435e-38f, 1e-45f, 16777217.0f, 0.3f}) {
        float back = 0;
        const std::string t = written(v);
        // ASSERT leaves the test here, since back means nothing after a failed read.
        ASSERT_EQ(engine::FloatText::read(t.data(), t.data() + t.size(), back).ec, std::errc{}) << t;
        EXPECT_EQ(back, v) << t;
    }
    for (double v : {0.1 + 0.2, 1.7976931348623157e308, 4.9e-324, 123456789.123456789}) {
        double back = 0;
        const std::string t = written(v);
        ASSERT_EQ(engine::FloatText::read(t.data(), t.data() + t.size(), back).ec, std::errc{}) << t;
        EXPECT_EQ(back, v) << t;
    }
}

TEST(FloatText, AShortBufferIsRefused) {
    // "0.125" needs five characters and only three fit.
    char buf[3];
    EXPECT_EQ(engine::FloatText::write(buf, buf + sizeof buf, 0.125f).ec, std::errc::value_too_large);
}

// The general format of <charconv>: what std::from_chars accepts and where it stops.
TEST(FloatText, ReadsTheGeneralFormatOnly) {
    struct Case {
        const char* text;
        std::errc ec;
        // For the failing cases this is 7.0, the value v holds before the read: an error must
        // leave the output alone. Out of range still consumes the number, so "1e999" reports 5
        // characters used, while a syntax error reports 0.
        double value;
        std::size_t used;
    };
    const Case cases[] = {
        {"1.5", std::errc{}, 1.5, 3},
        {"-2e3x", std::errc{}, -2000.0, 4},
        {".5", std::errc{}, 0.5, 2},
        {"0x10", std::errc{}, 0.0, 1},  // no hex in the general format
        {" 1", std::errc::invalid_argument, 7.0, 0},
        {"+1", std::errc::invalid_argument, 7.0, 0},
        {"", std::errc::invalid_argument, 7.0, 0},
        {"abc", std::errc::invalid_argument, 7.0, 0},
        {"1e999", std::errc::result_out_of_range, 7.0, 5},
    };
    for (const Case& c : cases) {
        double v = 7.0;
        const std::string t = c.text;
        const auto r = engine::FloatText::read(t.data(), t.data() + t.size(), v);
        EXPECT_EQ(r.ec, c.ec) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(static_cast<std::size_t>(r.ptr - t.data()), c.used) << c.text;
    }
}

TEST(FloatText, ReadsOnlyInsideTheRange) {
    const char text[] = "12345";
    float v = 0;
    // The range ends after "12", although more digits follow in memory.
    const auto r = engine::FloatText::read(text, text + 2, v);
    EXPECT_EQ(r.ec, std::errc{});
    EXPECT_EQ(v, 12.0f);
    EXPECT_EQ(r.ptr, text + 2);
}

}  // namespace
