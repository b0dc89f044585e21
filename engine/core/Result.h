#pragma once

#include <string>
#include <utility>
#include <variant>

#include "engine/core/Assert.h"

namespace engine {

/// Why a load or an open failed: one line for the log that says what and where (file, and line
/// or field where known), and the library's or the system's code when there is one (0 if none)
/// for callers that decide by it.
struct Failure {
    std::string message;
    int code = 0;
};

/// The value of a step with nothing to return.
struct Done {};

/// What every loader and opener answers: the loaded value, or a Failure. Reading the value of a
/// failure (or the failure of a value) is a programming fault and asserts.
template <class T>
class [[nodiscard]] Result {
public:
    /// A success holding `value`.
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit by design
    /// A failure.
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}  // NOLINT

    [[nodiscard]] bool ok() const { return state_.index() == 0; }
    [[nodiscard]] explicit operator bool() const { return ok(); }

    [[nodiscard]] T& value() & { return std::get<0>(checkedOk()); }
    [[nodiscard]] const T& value() const& { return std::get<0>(checkedOk()); }
    [[nodiscard]] T&& value() && { return std::move(std::get<0>(checkedOk())); }
    [[nodiscard]] T* operator->() { return &value(); }
    [[nodiscard]] const T* operator->() const { return &value(); }

    /// The failure's line (empty for a success).
    [[nodiscard]] const std::string& error() const {
        static const std::string none;
        return ok() ? none : std::get<1>(state_).message;
    }
    /// The failure's code (0 for a success or a failure without one).
    [[nodiscard]] int code() const { return ok() ? 0 : std::get<1>(state_).code; }

private:
    std::variant<T, Failure>& checkedOk() {
        ENGINE_ASSERT(ok(), "the value of a failed result was read");
        return state_;
    }
    const std::variant<T, Failure>& checkedOk() const {
        ENGINE_ASSERT(ok(), "the value of a failed result was read");
        return state_;
    }
    std::variant<T, Failure> state_;
};

}  // namespace engine
