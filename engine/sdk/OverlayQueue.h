#pragma once

#include <cstdint>
#include <deque>

namespace engine::sdk {

/// The line of full-screen things the local services put in front of the player: adverts, the
/// consent question, the mediation debugger, the rating prompt. Only the first in line is on
/// screen; the others wait, in the order they were asked for, and each comes up when the one
/// before it leaves. One queue is shared by every local service of a run. Main thread only.
class OverlayQueue {
public:
    using Ticket = std::uint64_t;

    /// Takes a place at the end of the line. Never 0.
    [[nodiscard]] Ticket join();
    /// Gives up a place (the overlay closed, or was withdrawn before its turn). Unknown
    /// tickets are ignored.
    void leave(Ticket ticket);
    /// Whether `ticket` is first in line, that is, on screen now.
    [[nodiscard]] bool isFront(Ticket ticket) const {
        return ticket != 0 && !line_.empty() && line_.front() == ticket;
    }
    /// Whether anything is on screen.
    [[nodiscard]] bool busy() const { return !line_.empty(); }
    /// Places taken, the one on screen included.
    [[nodiscard]] std::size_t size() const { return line_.size(); }

private:
    std::deque<Ticket> line_;
    Ticket next_ = 1;
};

}  // namespace engine::sdk
