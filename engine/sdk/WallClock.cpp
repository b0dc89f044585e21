/*
 * Reads the time from an installed function when there is one, else from the system clock.
 */
#include "engine/sdk/WallClock.h"

namespace engine::sdk {

namespace {
std::function<WallClock::TimePoint()>& source() {
    // Built on first use, so set() works even from another file's static initialiser.
    static std::function<WallClock::TimePoint()> clock;
    return clock;
}
}  // namespace

WallClock::TimePoint WallClock::now() {
    if (source()) return source()();
    return std::chrono::system_clock::now();
}

void WallClock::set(std::function<TimePoint()> clock) { source() = std::move(clock); }

}  // namespace engine::sdk
