#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// The replay file's byte-level pieces: LEB128 varints (zig-zag for signed), floats and doubles
// by their bits, strings with a length in front. Shared by the writer and the reader only.
namespace engine::replay_bytes {

inline constexpr std::string_view kMagic = "citybus-replay 1\n";

// Record tags in the frame stream.
inline constexpr std::uint8_t kIdleRun = 0;  // varint n: n frames that changed nothing
inline constexpr std::uint8_t kFrame = 1;    // varint section mask, then the sections
inline constexpr std::uint8_t kEnd = 2;      // varint frame count

// Sections of a frame record, in this order.
enum Section : std::uint32_t {
    kKeys = 1u << 0,
    kPad = 1u << 1,
    kAxes = 1u << 2,
    kAccel = 1u << 3,
    kScreen = 1u << 4,
    kPadConnected = 1u << 5,
    kPointers = 1u << 6,
    kFocus = 1u << 7,
    kPresses = 1u << 8,
    kAnswers = 1u << 9,
    kHash = 1u << 10,
    kDigest = 1u << 11,
};

inline void putVarint(std::vector<std::uint8_t>& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(v));
}
inline void putSigned(std::vector<std::uint8_t>& out, std::int64_t v) {
    putVarint(out, (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
}
inline void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void putFloat(std::vector<std::uint8_t>& out, float f) {
    putU32(out, std::bit_cast<std::uint32_t>(f));
}
inline void putDouble(std::vector<std::uint8_t>& out, double d) {
    const auto v = std::bit_cast<std::uint64_t>(d);
    putU32(out, static_cast<std::uint32_t>(v));
    putU32(out, static_cast<std::uint32_t>(v >> 32));
}
inline void putString(std::vector<std::uint8_t>& out, std::string_view s) {
    putVarint(out, s.size());
    out.insert(out.end(), s.begin(), s.end());
}

/// Reads the pieces back; any read past the end (or an absurd length) sets `bad` and returns 0.
struct Cursor {
    const std::uint8_t* at = nullptr;
    const std::uint8_t* end = nullptr;
    bool bad = false;

    [[nodiscard]] bool atEnd() const { return at >= end; }
    std::uint8_t byte() {
        if (at >= end) {
            bad = true;
            return 0;
        }
        return *at++;
    }
    std::uint64_t varint() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = byte();
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        bad = true;
        return 0;
    }
    std::int64_t signedVarint() {
        const std::uint64_t v = varint();
        return static_cast<std::int64_t>((v >> 1) ^ (~(v & 1) + 1));
    }
    // A count of things that each take at least one byte: never more than the bytes left.
    std::size_t count() {
        const std::uint64_t n = varint();
        if (n > static_cast<std::uint64_t>(end - at)) {
            bad = true;
            return 0;
        }
        return static_cast<std::size_t>(n);
    }
    std::uint32_t u32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(byte()) << (8 * i);
        return v;
    }
    float f32() { return std::bit_cast<float>(u32()); }
    double f64() {
        const std::uint64_t lo = u32();
        const std::uint64_t hi = u32();
        return std::bit_cast<double>(lo | (hi << 32));
    }
    std::string string() {
        const std::size_t n = count();
        std::string s(reinterpret_cast<const char*>(at), bad ? 0 : n);
        at += bad ? 0 : n;
        return s;
    }
};

}  // namespace engine::replay_bytes
