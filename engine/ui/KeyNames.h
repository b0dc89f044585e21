#pragma once

#include <optional>
#include <string_view>

#include "engine/platform/Input.h"

namespace engine::ui {

/// The key of a name as scene files write it: "A".."Z", "0".."9", "Up", "Down", "Left", "Right",
/// "Space", "Enter", "Escape", "Tab", "Backspace", "LeftShift", "RightShift", "F11", "F12"
/// (case-insensitive). Empty for anything else.
[[nodiscard]] std::optional<Key> keyFromName(std::string_view name);
/// The gamepad button of a name: "A", "B", "X", "Y", "Back", "Start", "LeftShoulder",
/// "RightShoulder", "DpadUp", "DpadDown", "DpadLeft", "DpadRight" (case-insensitive).
[[nodiscard]] std::optional<PadButton> padButtonFromName(std::string_view name);

}  // namespace engine::ui
