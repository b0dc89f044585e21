#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/replay/ReplayFrame.h"

namespace engine {

/// Encodes a replay in memory: the header, then per frame only what changed since the frame
/// before (keys and buttons whose state moved, axes, tilt, events, presses, answers, the digest
/// hash when it moved), and runs of frames that changed nothing as one count. An hour of
/// autopilot driving (tilt and a hash every frame) is about 2 MB.
class ReplayWriter {
public:
    /// `capBytes` bounds the encoded size (0: none); frames past it are dropped and
    /// truncated() turns true.
    explicit ReplayWriter(const ReplayHeader& header, std::size_t capBytes = 0);

    /// Appends the next frame.
    void append(const ReplayFrame& frame);
    /// Frames appended (dropped ones not counted).
    [[nodiscard]] long long frames() const { return frames_; }
    [[nodiscard]] bool truncated() const { return truncated_; }
    /// The encoded bytes so far, without the tail (see tail()).
    [[nodiscard]] const std::vector<std::uint8_t>& body() const { return bytes_; }
    /// The bytes that close the file after body(): a pending run of idle frames and the end
    /// record. Writes at most kMaxTail bytes into `out` and returns how many; allocates nothing,
    /// so a fatal-signal handler can write body() and tail() with write(2).
    static constexpr std::size_t kMaxTail = 24;
    std::size_t tail(std::uint8_t* out) const;
    /// The whole file: body() and tail().
    [[nodiscard]] std::vector<std::uint8_t> bytes() const;
    /// Writes the whole file to `path` (replacing it); false, with `error` set, when it cannot.
    [[nodiscard]] bool save(const std::string& path, std::string& error) const;

private:
    void flushIdle();

    std::vector<std::uint8_t> bytes_;
    std::vector<std::uint8_t> scratch_;
    std::size_t cap_ = 0;
    InputSample previous_;
    std::uint32_t previousHash_ = 0;
    long long idle_ = 0;
    long long frames_ = 0;
    bool truncated_ = false;
};

}  // namespace engine
