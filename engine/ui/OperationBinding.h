#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Component;
class GameObject;
struct OperationInfo;
}  // namespace engine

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
    bool invoke(GameObject& self, GameObject* pressed, std::optional<float> value = std::nullopt) const {
        return call(target, operation, argument, self, pressed, value);
    }
    /// The same for a binding kept in pieces (a widget's fields), without copying them: a press
    /// allocates nothing unless the call fails or takes a string.
    static bool call(GameObject* target, const std::string& operation, const std::string& argument,
                     GameObject& self, GameObject* pressed, std::optional<float> value = std::nullopt);

private:
    struct Resolved {
        Component* component = nullptr;
        const OperationInfo* op = nullptr;
    };
    [[nodiscard]] static Resolved resolve(const GameObject* target, std::string_view operation,
                                          const GameObject& self, std::string& why);
};

}  // namespace engine::ui
