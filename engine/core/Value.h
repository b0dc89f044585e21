#pragma once

#include <string>
#include <variant>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Component;

/// A field value as scene files, dumps and bindings carry it. References are already resolved
/// to live objects here (the scene loader turns paths into pointers and back).
struct Value {
    using List = std::vector<Value>;
    std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3, Color, GameObject*, Component*,
                 List>
        data;

    Value() = default;
    template <class T>
    Value(T v) : data(std::move(v)) {}  // NOLINT(google-explicit-constructor): values read naturally

    template <class T>
    [[nodiscard]] bool is() const {
        return std::holds_alternative<T>(data);
    }
    template <class T>
    [[nodiscard]] const T* get() const {
        return std::get_if<T>(&data);
    }
    [[nodiscard]] bool empty() const { return is<std::monostate>(); }
};

}  // namespace engine
