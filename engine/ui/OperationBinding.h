#pragma once

#include <optional>
#include <string>

namespace engine {
class Component;
class GameObject;
struct OperationInfo;
}

namespace engine::ui {

/// A call a widget makes when used, set by the scene designer: "Type.Operation" (or just
/// "Operation": the first component of the target that has it) on a target object (null: the
/// widget's own object), and an argument written as text for operations that take a string,
/// an int, a float or a bool ("true"/"false"). Operations taking an object get the pressed
/// widget's object; a slider passes its value to float and int operations.
struct OperationBinding {
    GameObject* target = nullptr;
    std::string operation;
    std::string argument;

    [[nodiscard]] bool empty() const { return operation.empty(); }
    /// What is wrong with the binding (no such component or operation, an argument that does
    /// not parse), or empty when it can be called. `self` is the widget's object.
    [[nodiscard]] std::string problem(const GameObject& self) const;
    /// Makes the call; false (with one log line naming `self`) when it cannot.
    bool invoke(GameObject& self, GameObject* pressed, std::optional<float> value = std::nullopt) const;

private:
    struct Resolved {
        Component* component = nullptr;
        const OperationInfo* op = nullptr;
    };
    [[nodiscard]] Resolved resolve(const GameObject& self, std::string& why) const;
};

}  // namespace engine::ui
