#pragma once

#include <chrono>
#include <functional>

namespace engine::sdk {

/// The local date and time, for the few rules that measure absences in calendar time (the
/// app-open advert after a return to the foreground, the review prompt's days). Tests install
/// a clock of their own so that nothing depends on the machine's time.
class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    [[nodiscard]] static TimePoint now();
    /// Replaces the clock; an empty function restores the system clock.
    static void set(std::function<TimePoint()> clock);
};

/// A clock a test moves by hand.
class ManualClock {
public:
    explicit ManualClock(WallClock::TimePoint start = WallClock::TimePoint(std::chrono::hours(24 * 365 * 50)))
        : now_(start) {}
    /// Installs this clock as WallClock's source (the object must outlive its use).
    void install() {
        WallClock::set([this] { return now_; });
    }
    void advance(std::chrono::system_clock::duration d) { now_ += d; }
    [[nodiscard]] WallClock::TimePoint now() const { return now_; }

private:
    WallClock::TimePoint now_;
};

}  // namespace engine::sdk
