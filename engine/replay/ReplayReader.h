#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/replay/ReplayFrame.h"
#include "engine/replay/detail/ReplayBytes.h"

namespace engine {

/// Decodes what ReplayWriter wrote: the header at once, then the frames one at a time as
/// absolute values. A damaged file is found where the damage is: next() returns false and
/// error() names the frame.
class ReplayReader {
public:
    /// Reads `path`; nullopt, with `error` set to one line, when it is missing or not a replay.
    [[nodiscard]] static std::optional<ReplayReader> load(const std::string& path, std::string& error);
    /// Reads a replay from its bytes.
    [[nodiscard]] static std::optional<ReplayReader> parse(std::vector<std::uint8_t> bytes,
                                                           std::string& error);

    [[nodiscard]] const ReplayHeader& header() const { return header_; }
    /// The next frame into `frame` (its lists cleared first); false at the end or on damage.
    bool next(ReplayFrame& frame);
    /// The frame next() returns next, from 0.
    [[nodiscard]] long long frameIndex() const { return frame_; }
    /// Whether the end record has been reached.
    [[nodiscard]] bool ended() const { return ended_; }
    /// Empty unless the frames were damaged.
    [[nodiscard]] const std::string& error() const { return error_; }

    ReplayReader(ReplayReader&& other) noexcept;
    ReplayReader& operator=(ReplayReader&&) = delete;
    ReplayReader(const ReplayReader&) = delete;
    ReplayReader& operator=(const ReplayReader&) = delete;
    ~ReplayReader() = default;

private:
    ReplayReader() = default;
    bool fail(const std::string& why);

    std::vector<std::uint8_t> bytes_;
    replay_bytes::Cursor in_;
    ReplayHeader header_;
    InputSample input_;
    std::uint32_t hash_ = 0;
    long long idle_ = 0;
    long long frame_ = 0;
    bool ended_ = false;
    std::string error_;
};

}  // namespace engine
