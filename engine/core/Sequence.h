#pragma once

#include <coroutine>
#include <cstdint>
#include <utility>

namespace engine {

class Component;

/// How a suspended sequence waits. Engine use.
struct SequenceWait {
    enum class Kind : std::uint8_t { None, ScaledTime, RealTime, NextFrame };
    Kind kind = Kind::None;
    double until = 0.0;           // game or real time at which the wait ends, seconds
    std::int64_t startFrame = 0;  // a wait never ends in the frame it began
};

/// A timed sequence: a C++20 coroutine owned by a component, started with
/// Component::startSequence. Inside it, `co_await waitSeconds(s)` waits s seconds of game time,
/// `co_await waitRealSeconds(s)` real time, `co_await nextFrame()` one frame. Take parameters by
/// value; never capture references.
class Sequence {
public:
    struct promise_type {
        SequenceWait wait;
        bool cancelled = false;
        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    /// Engine use: gives up ownership of the coroutine.
    [[nodiscard]] Handle release() { return std::exchange(handle_, {}); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// Awaitable: a wait of game-time seconds (frozen while timeScale is 0). Ends on the first frame
/// after it elapses; a zero wait ends on the next frame.
struct WaitSeconds {
    float seconds;
    SequenceWait::Kind kind;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Awaitable: resumes on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits `seconds` of game time.
[[nodiscard]] inline WaitSeconds waitSeconds(float seconds) {
    return {seconds, SequenceWait::Kind::ScaledTime};
}
/// Waits `seconds` of real time (runs on while timeScale is 0).
[[nodiscard]] inline WaitSeconds waitRealSeconds(float seconds) {
    return {seconds, SequenceWait::Kind::RealTime};
}
/// Waits one frame.
[[nodiscard]] inline NextFrame nextFrame() { return {}; }

}  // namespace engine
