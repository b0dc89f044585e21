#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/platform/Input.h"

/// The driving and HUD actions a player can rebind, their default keys and gamepad buttons, and
/// the player's choices in the save data ("bind_<action>_key" / "_pad"). Every reader asks here
/// at the moment of use; `revision()` tells a screen showing the bindings that they changed.
class KeyBindings {
public:
    static constexpr std::size_t kMaxKeys = 2;
    static constexpr engine::PadButton kNoPad = engine::PadButton::Count;

    /// One rebindable action. `operations` are the HUD operations whose buttons it presses (empty
    /// for the tilt keys, which the window reads itself).
    struct Action {
        std::string_view name;                          ///< the save key's middle: "race"
        std::string_view label;                         ///< what the player reads: "GO (race pedal)"
        std::array<std::string_view, 2> operations;     ///< button operations it presses
        std::array<engine::Key, kMaxKeys> defaultKeys;  ///< Key::Unknown where unused
        engine::PadButton defaultPad = kNoPad;
    };

    /// The actions, in the order the Options screen and the README list them.
    [[nodiscard]] static std::span<const Action> actions();
    /// The action named `name`, or null.
    [[nodiscard]] static const Action* find(std::string_view name);

    /// The keys that work `action` now: the player's one key, or the defaults. Unknown-padded.
    [[nodiscard]] static std::array<engine::Key, kMaxKeys> keys(const Action& action);
    /// The pad button that works `action` now, or kNoPad.
    [[nodiscard]] static engine::PadButton pad(const Action& action);

    /// What a rebinding did.
    struct Outcome {
        enum class Kind { Bound, Unchanged, Taken, Swapped, Refused };
        Kind kind = Kind::Bound;
        std::string message;  ///< one line for the player, e.g. "H was HORN's key: swapped"
    };
    /// Binds `key` to `action`. A key another action uses is taken from it when that action has
    /// another key left, swapped (it gets this action's old key) when not; the back, Enter and
    /// fullscreen keys are refused, as is a swap that would leave the other action with none.
    static Outcome bindKey(const Action& action, engine::Key key);
    /// The same for a gamepad button (A, which presses every dialog's main button, is refused).
    static Outcome bindPad(const Action& action, engine::PadButton button);
    /// Every action back to its defaults, in one write.
    static void resetToDefaults();

    /// Raised by every change made here (not by a restart, which reads the store afresh).
    [[nodiscard]] static std::uint32_t revision();

    /// "W or Up", "Space", "" for none: the action's keys as a player reads them.
    [[nodiscard]] static std::string keyText(const Action& action);
    /// "RightShoulder" or "".
    [[nodiscard]] static std::string_view padText(const Action& action);

    /// The README's driving table as Markdown, from the defaults (`citybus --print-key-table`).
    [[nodiscard]] static std::string defaultsTable();
};
