/*
 * Turns a widget's textual binding into a call on a component. The name is first resolved to a
 * component and one of its operations, then the argument text, the pressed object or a slider's
 * value is converted to the kind that operation takes. Checking a binding and calling it share
 * both steps: the check returns the reason for a failure, while the call logs it and returns
 * false.
 */
#include "engine/ui/OperationBinding.h"

#include <charconv>
#include <cmath>

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine::ui {

namespace {

template <class N>
std::optional<N> parseNumber(const std::string& s) {
    N v{};
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    // Parsing stops at the first character that does not fit, so the end test is what rejects
    // "12px", or "1.5" for an int. Leading spaces and a plus sign fail as well.
    if (ec != std::errc() || p != end) return std::nullopt;
    return v;
}

std::optional<bool> parseBool(const std::string& s) {
    if (s == "true" || s == "1") return true;
    // Empty text means false here, just as it means zero for the number kinds.
    if (s == "false" || s == "0" || s.empty()) return false;
    return std::nullopt;
}

// The argument value for `kind`, or empty when the text does not fit.
std::optional<Value> argumentFor(ArgKind kind, const std::string& text, GameObject* pressed,
                                 std::optional<float> value) {
    switch (kind) {
        case ArgKind::None:
            return Value{};
        case ArgKind::Object:
            // A null object still makes a filled optional, so problem() can pass null without a
            // mismatch.
            return Value{pressed};
        case ArgKind::String:
            // A passed value takes precedence over the written text; 0.5 arrives as "0.500000".
            return value ? Value{std::to_string(*value)} : Value{text};
        case ArgKind::Int:
            // Rounds to nearest, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
            if (value) return Value{static_cast<int>(std::lround(*value))};
            if (text.empty()) return Value{0};
            if (auto i = parseNumber<int>(text)) return Value{*i};
            return std::nullopt;
        case ArgKind::Float:
            if (value) return Value{*value};
            if (text.empty()) return Value{0.0f};
            if (auto f = parseNumber<float>(text)) return Value{*f};
            return std::nullopt;
        case ArgKind::Bool:
            if (value) return Value{*value != 0.0f};
            if (auto b = parseBool(text)) return Value{*b};
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

OperationBinding::Resolved OperationBinding::resolve(const GameObject* target, std::string_view operation,
                                                     const GameObject& self, std::string& why) {
    const GameObject& on = target ? *target : self;
    // Only the first dot splits: "A.B.C" looks for operation "B.C" on type "A".
    const size_t dot = operation.find('.');
    const std::string_view typeName =
        dot == std::string_view::npos ? std::string_view() : operation.substr(0, dot);
    const std::string_view opName = dot == std::string_view::npos ? operation : operation.substr(dot + 1);
    if (!typeName.empty()) {
        Component* c = on.getComponent(typeName);
        if (!c) {
            why = "no " + std::string(typeName) + " on '" + on.path() + "'";
            return {};
        }
        const OperationInfo* op = c->type().findOperation(opName);
        if (!op) {
            why = std::string(typeName) + " has no operation '" + std::string(opName) + "'";
            return {};
        }
        return {c, op};
    }
    // Without a type name, component order decides which one wins when several have the operation.
    for (const auto& c : on.components())
        if (const OperationInfo* op = c->type().findOperation(opName)) return {c.get(), op};
    why = "no component of '" + on.path() + "' has an operation '" + std::string(opName) + "'";
    return {};
}

std::string OperationBinding::problem(const GameObject& self) const {
    if (empty()) return {};
    std::string why;
    const Resolved r = resolve(target, operation, self, why);
    if (!r.op) return why;
    // Tests the written text alone, since there is no press or slider value yet.
    if (!argumentFor(r.op->arg, argument, nullptr, std::nullopt))
        return "argument '" + argument + "' does not fit " + operation;
    return {};
}

bool OperationBinding::call(GameObject* target, const std::string& operation, const std::string& argument,
                            GameObject& self, GameObject* pressed, std::optional<float> value) {
    if (operation.empty()) return false;
    std::string why;
    const Resolved r = resolve(target, operation, self, why);
    if (!r.op) {
        Log::write("Widget '" + self.path() + "' cannot call " + operation + ": " + why);
        return false;
    }
    const std::optional<Value> arg = argumentFor(r.op->arg, argument, pressed, value);
    // Tests whether a value is present, not what it holds, so false, zero and the empty value of
    // ArgKind::None all go through.
    if (!arg) {
        Log::write("Widget '" + self.path() + "' cannot call " + operation + ": argument '" + argument +
                   "' does not fit");
        return false;
    }
    r.op->call(*r.component, *arg);
    return true;
}

}  // namespace engine::ui
