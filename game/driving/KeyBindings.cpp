/*
 * Keeps the table of rebindable actions and resolves each one's key and gamepad button from the
 * preferences, falling back to the table's defaults. Lookups read the preferences on every call,
 * so there is no cached copy to refresh. Binding settles conflicts first: the action that held the
 * key or button gives it up, keeps another or takes the old one in exchange, and both changes are
 * written in one transaction. Each stored change raises a counter that HudBindings polls to know
 * when to apply the bindings again.
 */
#include "game/driving/KeyBindings.h"

#include <algorithm>

#include "engine/prefs/Prefs.h"
#include "engine/ui/KeyNames.h"
#include "game/saved/PrefKeys.h"

using engine::Key;
using engine::PadButton;

namespace {

// The stored numbers are engine::Key and engine::PadButton values: the save format.
static_assert(static_cast<int>(Key::A) == 1 && static_cast<int>(Key::Num0) == 27 &&
                  static_cast<int>(Key::Up) == 37 && static_cast<int>(Key::Space) == 41 &&
                  static_cast<int>(Key::F12) == 49,
              "bind_*_key values are stored key numbers");
// Unlike keys, 0 is a real button here (A), so "no button" needs its own value, kNoPad.
static_assert(static_cast<int>(PadButton::A) == 0 && static_cast<int>(PadButton::Start) == 5 &&
                  static_cast<int>(PadButton::DpadRight) == 11,
              "bind_*_pad values are stored button numbers");

// A stored value of -1 (or no value) means the action's defaults; 0 (Key::Unknown) no key.
constexpr int kDefaults = -1;

// Fills the second key slot of actions with a single default key.
constexpr Key U = Key::Unknown;
// The name selects the preference entries and is what hint texts write in braces, so renaming an
// action loses its stored bindings and breaks those hints. An action with two operations serves
// two buttons, such as pause and resume; an empty operation is skipped when buttons are matched.
constexpr KeyBindings::Action kActions[] = {
    {"race", "GO (race pedal)", {"RaceButtonPressed", ""}, {Key::W, Key::Up}, PadButton::RightShoulder},
    {"reverse",
     "REV (manual gearbox: brake)",
     {"ReverseButtonPressed", ""},
     {Key::S, Key::Down},
     PadButton::LeftShoulder},
    {"brake", "BRAKE (automatic gearbox)", {"BreakButtonPressed", ""}, {Key::Space, U}, PadButton::B},
    {"steer_left",
     "steer left (buttons)",
     {"LeftButtonPressed", ""},
     {Key::A, Key::Left},
     PadButton::DpadLeft},
    {"steer_right",
     "steer right (buttons)",
     {"RightButtonPressed", ""},
     {Key::D, Key::Right},
     PadButton::DpadRight},
    {"gear_toggle",
     "gear: toggle D/R (manual)",
     {"DriveGearPress", "ReverseGearPress"},
     {Key::G, U},
     KeyBindings::kNoPad},
    {"gear_engage",
     "gear: engage the other (manual)",
     {"DriveGearActivePress", "ReverseActivePress"},
     {Key::V, U},
     KeyBindings::kNoPad},
    {"indicator_left", "left indicator", {"leftSignal", ""}, {Key::Q, U}, KeyBindings::kNoPad},
    {"indicator_right", "right indicator", {"rightSignal", ""}, {Key::E, U}, KeyBindings::kNoPad},
    {"hazard", "hazard lights", {"ParkingSignal", ""}, {Key::X, U}, KeyBindings::kNoPad},
    {"horn", "horn (hold)", {"HornBtnClick", ""}, {Key::H, U}, KeyBindings::kNoPad},
    {"radio", "radio: next station", {"radiobtn", ""}, {Key::R, U}, KeyBindings::kNoPad},
    {"door", "passenger door", {"BusDoor", ""}, {Key::F, U}, KeyBindings::kNoPad},
    {"fast_forward", "fast-forward the boarding", {"FastForward", ""}, {Key::T, U}, KeyBindings::kNoPad},
    {"camera", "camera view", {"cambtnpressed", ""}, {Key::C, U}, KeyBindings::kNoPad},
    {"map", "map view (open / close)", {"zoom", "Cancle"}, {Key::M, U}, KeyBindings::kNoPad},
    {"pause", "pause / resume", {"PauseButtonClicked", "ResumeButtonClicked"}, {Key::P, U}, PadButton::Start},
    {"tilt_left", "tilt left (no motion sensor)", {"", ""}, {Key::J, U}, KeyBindings::kNoPad},
    {"tilt_right", "tilt right (no motion sensor)", {"", ""}, {Key::L, U}, KeyBindings::kNoPad},
};

// Keys with a fixed meaning everywhere: the back key, the bus's reset and dialogs' main button,
// the fullscreen switch.
bool reservedKey(Key k) { return k == Key::Escape || k == Key::Enter || k == Key::F11 || k == Key::Unknown; }
// Pad A presses every dialog's main button.
bool reservedPad(PadButton b) { return b == PadButton::A || b == KeyBindings::kNoPad; }

// Lives in memory only and starts at 0. Readers should test for a different value, not a larger
// one, as the unsigned count can wrap.
std::uint32_t changes = 0;

std::string_view shownKey(Key k) {
    switch (k) {
        case Key::Up:
            return "\u2191";
        case Key::Down:
            return "\u2193";
        case Key::Left:
            return "\u2190";
        case Key::Right:
            return "\u2192";
        default:
            return engine::ui::keyName(k);
    }
}

// Wording for messages and the defaults table; buttons get engine::ui::padButtonName instead.
std::string_view shownPad(PadButton b) {
    switch (b) {
        case PadButton::LeftShoulder:
            return "left shoulder";
        case PadButton::RightShoulder:
            return "right shoulder";
        case PadButton::DpadUp:
            return "d-pad up";
        case PadButton::DpadDown:
            return "d-pad down";
        case PadButton::DpadLeft:
            return "d-pad left";
        case PadButton::DpadRight:
            return "d-pad right";
        default:
            return engine::ui::padButtonName(b);
    }
}

// Empty slots are left out, so one key gives just its name, two are joined by " or ", and none
// gives an empty string.
std::string keysText(const std::array<Key, KeyBindings::kMaxKeys>& keys) {
    std::string out;
    for (Key k : keys) {
        if (k == Key::Unknown) continue;
        if (!out.empty()) out += " or ";
        out += shownKey(k);
    }
    return out;
}

// Key::Unknown would match any empty slot; bindKey refuses that key before it gets here.
bool contains(const std::array<Key, KeyBindings::kMaxKeys>& keys, Key k) {
    return std::find(keys.begin(), keys.end(), k) != keys.end();
}

Key primary(const std::array<Key, KeyBindings::kMaxKeys>& keys) {
    for (Key k : keys)
        if (k != Key::Unknown) return k;
    return Key::Unknown;
}

// Cuts the label at " (" and raises ASCII letters only: "horn (hold)" becomes "HORN". A label
// without a bracket is used whole, since find then returns npos.
std::string upper(std::string_view s) {
    std::string out(s.substr(0, s.find(" (")));
    for (char& c : out) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return out;
}

}  // namespace

std::span<const KeyBindings::Action> KeyBindings::actions() { return kActions; }

// Returns a pointer into the static table, valid for the whole run, or null for an unknown name.
// bindKey and bindPad tell actions apart by address, so pass them this element and not a copy.
const KeyBindings::Action* KeyBindings::find(std::string_view name) {
    for (const Action& a : kActions)
        if (a.name == name) return &a;
    return nullptr;
}

std::array<Key, KeyBindings::kMaxKeys> KeyBindings::keys(const Action& action) {
    const int stored = PrefKeys::bindKey(action.name).get(kDefaults);
    // kDefaults (negative), or a damaged value: the action's own keys.
    if (stored < 0 || stored >= static_cast<int>(Key::Count)) return action.defaultKeys;
    // A stored key replaces both defaults, so a rebound action has one key. A stored 0 leaves both
    // slots empty.
    return {static_cast<Key>(stored), Key::Unknown};
}

PadButton KeyBindings::pad(const Action& action) {
    const int stored = PrefKeys::bindPad(action.name).get(kDefaults);
    // kNoPad itself passes the range check: it is how an action that lost its button is stored.
    if (stored < 0 || stored > static_cast<int>(kNoPad)) return action.defaultPad;  // kDefaults is negative
    return static_cast<PadButton>(stored);
}

// Gives the action this single key and reports what happened to its former holder. Refused and
// Unchanged return before anything is written or the counter moves.
KeyBindings::Outcome KeyBindings::bindKey(const Action& action, Key key) {
    const std::string name(engine::ui::keyName(key));
    if (reservedKey(key)) return {Outcome::Kind::Refused, name + " is kept for the menus: not bound"};
    const auto mine = keys(action);
    // Both slots are compared: binding W to race while it has the defaults W and Up is a change,
    // because it drops Up.
    if (mine == std::array<Key, kMaxKeys>{key, Key::Unknown}) return {Outcome::Kind::Unchanged, ""};
    Outcome out{Outcome::Kind::Bound, name + " is now " + upper(action.label) + "'s key"};
    const Action* other = nullptr;
    for (const Action& a : kActions)
        if (&a != &action && contains(keys(a), key)) other = &a;
    engine::Prefs::Transaction together;  // both actions change in one write
    if (other) {
        auto theirs = keys(*other);
        std::replace(theirs.begin(), theirs.end(), key, Key::Unknown);
        const Key left = primary(theirs);
        const Key mineBefore = primary(mine);
        // The holder has a second key. Binding Up to the horn leaves race with W, which must be
        // stored explicitly because race's defaults still include Up.
        if (left != Key::Unknown) {
            PrefKeys::bindKey(other->name).set(static_cast<int>(left));
            out = {Outcome::Kind::Taken, name + " moved from " + upper(other->label) + ", which keeps " +
                                             std::string(shownKey(left))};
        } else if (mineBefore != Key::Unknown) {
            // The holder's only key is taken, so it gets this action's first key in return:
            // binding G to the horn gives H to the gear toggle.
            PrefKeys::bindKey(other->name).set(static_cast<int>(mineBefore));
            out = {Outcome::Kind::Swapped, name + " swapped with " + upper(other->label) +
                                               ", which now has " + std::string(shownKey(mineBefore))};
        } else {
            // This action has no key to offer in exchange, and taking the key would leave the
            // other with none.
            return {Outcome::Kind::Refused, name + " is " + upper(other->label) + "'s only key: not bound"};
        }
    }
    PrefKeys::bindKey(action.name).set(static_cast<int>(key));
    ++changes;
    return out;
}

// Works like bindKey, except that the former holder may end up without a button: when the camera,
// which has none by default, takes d-pad left, steer left is stored as kNoPad.
KeyBindings::Outcome KeyBindings::bindPad(const Action& action, PadButton button) {
    const std::string name(shownPad(button));
    if (reservedPad(button))
        return {Outcome::Kind::Refused, "pad " + name + " is kept for the menus: not bound"};
    const PadButton mine = pad(action);
    if (mine == button) return {Outcome::Kind::Unchanged, ""};
    Outcome out{Outcome::Kind::Bound, "pad " + name + " is now " + upper(action.label) + "'s button"};
    engine::Prefs::Transaction together;
    for (const Action& a : kActions) {
        // Many actions share kNoPad, but they can't match here because reservedPad has already
        // refused it as the requested button.
        if (&a == &action || pad(a) != button) continue;
        // One button each: the other action takes this one's old button (or none).
        PrefKeys::bindPad(a.name).set(static_cast<int>(mine));
        out = {
            Outcome::Kind::Swapped,
            "pad " + name + " swapped with " + upper(a.label) +
                (mine == kNoPad ? ", which now has none" : ", which now has " + std::string(shownPad(mine)))};
    }
    PrefKeys::bindPad(action.name).set(static_cast<int>(button));
    ++changes;
    return out;
}

void KeyBindings::resetToDefaults() {
    engine::Prefs::Transaction together;
    for (const Action& a : kActions) {
        // Only existing entries are overwritten, so a reset creates no new ones. The stored -1
        // makes keys() and pad() fall back to the table.
        if (PrefKeys::bindKey(a.name).exists()) PrefKeys::bindKey(a.name).set(kDefaults);
        if (PrefKeys::bindPad(a.name).exists()) PrefKeys::bindPad(a.name).set(kDefaults);
    }
    ++changes;
}

std::uint32_t KeyBindings::revision() { return changes; }

std::string KeyBindings::keyText(const Action& action) { return keysText(keys(action)); }

// An empty result means no button; HudBindings::apply tests for it before asking for the button's
// name.
std::string_view KeyBindings::padText(const Action& action) {
    const PadButton b = pad(action);
    return b == kNoPad ? std::string_view{} : shownPad(b);
}

// Builds a Markdown table from the defaults alone, so the player's own bindings never change it.
// Actions without a default button get a blank cell.
std::string KeyBindings::defaultsTable() {
    std::string out = "| control | key | gamepad |\n|---|---|---|\n";
    auto row = [&out](std::string_view what, std::string_view key, std::string_view padName) {
        out.append("| ").append(what).append(" | ").append(key).append(" | ").append(padName).append(" |\n");
    };
    for (const Action& a : kActions)
        row(a.label, keysText(a.defaultKeys),
            a.defaultPad == kNoPad ? std::string_view{} : shownPad(a.defaultPad));
    // Fixed keys: the menus' own, not rebindable.
    row("back: pause or resume", "Escape", "");
    // These rows are plain text that binds nothing, so they must be edited by hand when the
    // dialogs' keys change.
    row("control choice: tilt / wheel / buttons", "1 / 2 / 3", "X / Y / A");
    row("dialogs: the main button (OK, resume, next level, watch video, restart)", "Enter", "A");
    row("pause dialog: options, controls, restart, main menu", "O, K, R, M", "");
    row("complete dialog: play again, main menu", "R, M", "");
    row("fuel and rate-us dialogs: no thanks / not now", "N", "");
    return out;
}
