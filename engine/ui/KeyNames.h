#pragma once

#include <bitset>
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

/// The name scene files use for `key` ("W", "3", "Up", "Space"); "" for Key::Unknown and Count.
[[nodiscard]] std::string_view keyName(Key key);
/// The name scene files use for `button` ("A", "RightShoulder"); "" for Count.
[[nodiscard]] std::string_view padButtonName(PadButton button);

/// A set of keys and gamepad buttons (the shortcuts that went down together, or that hold a
/// widget pressed). Plain bits: copying and testing it allocates nothing.
struct KeySet {
    std::bitset<static_cast<size_t>(Key::Count)> keys;
    std::bitset<static_cast<size_t>(PadButton::Count)> pads;

    void add(Key k) { keys.set(static_cast<size_t>(k)); }
    void add(PadButton b) { pads.set(static_cast<size_t>(b)); }
    [[nodiscard]] bool empty() const { return keys.none() && pads.none(); }
    /// Whether any member is held down now.
    [[nodiscard]] bool anyHeld() const;
    /// Spends this frame's press of every member (Input::consumeKeyPress / consumePadPress).
    void consumePresses() const;
};

}  // namespace engine::ui
