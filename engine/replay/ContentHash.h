#pragma once

#include <cstdint>
#include <string>

namespace engine {

/// A fingerprint of a content folder: FNV-1a (64-bit) over every regular file's path relative to
/// the folder and its bytes, in path order. Two folders with the same files hash the same
/// wherever they are; any changed byte, added or removed file changes it.
class ContentHash {
public:
    /// The folder's hash; 0 when it cannot be read.
    [[nodiscard]] static std::uint64_t of(const std::string& folder);
};

}  // namespace engine
