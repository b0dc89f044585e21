/*
 * Writes what a coroutine waits for into its promise as it suspends; World::runSequences later
 * reads that record and decides when to resume it.
 */
#include "engine/core/Sequence.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

void Sequence::promise_type::unhandled_exception() noexcept {
    // No exception crosses a frame: the sequence ends and says why.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::error(std::string("timed sequence ended by an error: ") + e.what());
    } catch (...) { Log::error("timed sequence ended by an unknown error"); }
    // The World neither counts nor resumes a cancelled sequence.
    cancelled = true;
}

void WaitSeconds::await_suspend(Sequence::Handle h) const noexcept {
    SequenceWait& w = h.promise().wait;
    w.kind = kind;
    w.startFrame = Time::frameCount();
    double now = kind == SequenceWait::Kind::RealTime ? Time::unscaledTime() : Time::time();
    // A negative or NaN wait counts as 0, so the end never lies before now.
    w.until = now + static_cast<double>(seconds > 0.0f ? seconds : 0.0f);
}

void NextFrame::await_suspend(Sequence::Handle h) const noexcept {
    SequenceWait& w = h.promise().wait;
    w.kind = SequenceWait::Kind::NextFrame;
    w.startFrame = Time::frameCount();
}

}  // namespace engine
