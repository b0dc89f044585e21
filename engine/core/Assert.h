#pragma once

/// A programmer's mistake the engine never allows (not bad data): fatal, with the reason.
#define ENGINE_ASSERT(cond, why)                                                     \
    do {                                                                             \
        if (!(cond)) ::engine::detail::assertFailed(#cond, why, __FILE__, __LINE__); \
    } while (false)

namespace engine::detail {
[[noreturn]] void assertFailed(const char* cond, const char* why, const char* file, int line);
}
