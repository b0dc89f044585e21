#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct SignalSlotBase {
    bool connected = true;
    virtual ~SignalSlotBase() = default;
};
}  // namespace detail

/// A connection to a Signal. Disconnects itself when destroyed or reassigned; move-only.
/// Outliving the signal is safe: the connection then does nothing.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::weak_ptr<detail::SignalSlotBase> slot) : slot_(std::move(slot)) {}
    Connection(Connection&&) noexcept = default;
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            disconnect();
            slot_ = std::move(other.slot_);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { disconnect(); }

    /// Removes the handler; safe to call twice, and from inside the handler itself.
    void disconnect() {
        if (auto s = slot_.lock()) s->connected = false;
        slot_.reset();
    }
    [[nodiscard]] bool connected() const {
        auto s = slot_.lock();
        return s && s->connected;
    }

private:
    std::weak_ptr<detail::SignalSlotBase> slot_;
};

/// A typed multicast notification. Handlers run in the order they were connected. Raising a
/// signal with no handler does nothing. Handlers connected while the signal is being raised are
/// first called on the next raise; handlers disconnected while it is raised are not called again.
template <class... Args>
class Signal {
public:
    /// Adds a handler; it stays until the returned connection is disconnected or destroyed.
    [[nodiscard]] Connection connect(std::function<void(Args...)> fn) {
        auto slot = std::make_shared<Slot>();
        slot->fn = std::move(fn);
        slots_.push_back(slot);
        return Connection(slot);
    }

    /// Calls every connected handler with the arguments.
    void raise(Args... args) {
        ++depth_;
        const size_t count = slots_.size();
        for (size_t i = 0; i < count; ++i) {
            std::shared_ptr<Slot> slot = slots_[i];  // keeps it alive should the handler disconnect
            if (slot->connected) slot->fn(args...);
        }
        --depth_;
        if (depth_ == 0) compact();
    }
    void operator()(Args... args) { raise(args...); }

    /// Number of connected handlers.
    [[nodiscard]] size_t handlerCount() const {
        size_t n = 0;
        for (const auto& s : slots_) n += s->connected ? 1 : 0;
        return n;
    }

    /// Drops every handler (their connections then do nothing).
    void clear() {
        for (auto& s : slots_) s->connected = false;
        if (depth_ == 0) slots_.clear();
    }

private:
    struct Slot : detail::SignalSlotBase {
        std::function<void(Args...)> fn;
    };
    void compact() {
        std::erase_if(slots_, [](const std::shared_ptr<Slot>& s) { return !s->connected; });
    }
    std::vector<std::shared_ptr<Slot>> slots_;
    int depth_ = 0;
};

}  // namespace engine
