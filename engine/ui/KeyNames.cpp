/*
 * Translates between the names used for keys and gamepad buttons and their enum values, and asks
 * about or spends input for a whole set of them. Both directions read the same two tables, except
 * that letters and digits are worked out from their distance to Key::A and Key::Num0. A KeySet
 * stores one bit per enum value, so its loops turn a set bit's position back into a key or button
 * for Input.
 */
#include "engine/ui/KeyNames.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine::ui {

namespace {

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter because tolower is undefined for negative values, which a plain
               // char may hold.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

struct Named {
    const char* name;
    Key key;
};
// The order matters: both Enter and Return are read as Key::Enter, but keyName() stops at the
// first match and so gives "Enter".
constexpr Named kKeys[] = {
    {"Up", Key::Up},
    {"Down", Key::Down},
    {"Left", Key::Left},
    {"Right", Key::Right},
    {"Space", Key::Space},
    {"Enter", Key::Enter},
    {"Return", Key::Enter},
    {"Escape", Key::Escape},
    {"Tab", Key::Tab},
    {"Backspace", Key::Backspace},
    {"LeftShift", Key::LeftShift},
    {"RightShift", Key::RightShift},
    {"F11", Key::F11},
    {"F12", Key::F12},
};

struct NamedPad {
    const char* name;
    PadButton button;
};
constexpr NamedPad kPad[] = {
    {"A", PadButton::A},
    {"B", PadButton::B},
    {"X", PadButton::X},
    {"Y", PadButton::Y},
    {"Back", PadButton::Back},
    {"Start", PadButton::Start},
    {"LeftShoulder", PadButton::LeftShoulder},
    {"RightShoulder", PadButton::RightShoulder},
    {"DpadUp", PadButton::DpadUp},
    {"DpadDown", PadButton::DpadDown},
    {"DpadLeft", PadButton::DpadLeft},
    {"DpadRight", PadButton::DpadRight},
};

}  // namespace

std::optional<Key> keyFromName(std::string_view name) {
    // 'c' becomes 'C' and so Key::A + 2, which needs the letters, and likewise the digits, to be
    // consecutive in the enum. Another single character falls through to the table and matches
    // nothing.
    if (name.size() == 1) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
        if (c >= '0' && c <= '9') return static_cast<Key>(static_cast<int>(Key::Num0) + (c - '0'));
    }
    for (const Named& k : kKeys)
        if (sameName(name, k.name)) return k.key;
    return std::nullopt;
}

std::optional<PadButton> padButtonFromName(std::string_view name) {
    for (const NamedPad& p : kPad)
        if (sameName(name, p.name)) return p.button;
    return std::nullopt;
}

// The view points at string literals, so it stays valid for the whole run.
std::string_view keyName(Key key) {
    static constexpr const char* kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                               "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                               "S", "T", "U", "V", "W", "X", "Y", "Z"};
    static constexpr const char* kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    const int k = static_cast<int>(key);
    if (key >= Key::A && key <= Key::Z) return kLetters[k - static_cast<int>(Key::A)];
    if (key >= Key::Num0 && key <= Key::Num9) return kDigits[k - static_cast<int>(Key::Num0)];
    for (const Named& n : kKeys)
        if (n.key == key) return n.name;
    return {};
}

std::string_view padButtonName(PadButton button) {
    for (const NamedPad& p : kPad)
        if (p.button == button) return p.name;
    return {};
}

bool KeySet::anyHeld() const {
    for (size_t k = 0; k < keys.size(); ++k)
        if (keys.test(k) && Input::keyHeld(static_cast<Key>(k))) return true;
    for (size_t b = 0; b < pads.size(); ++b)
        if (pads.test(b) && Input::padHeld(static_cast<PadButton>(b))) return true;
    return false;
}

// Goes through the whole set, unlike anyHeld(), which stops at the first hit.
void KeySet::consumePresses() const {
    for (size_t k = 0; k < keys.size(); ++k)
        if (keys.test(k)) Input::consumeKeyPress(static_cast<Key>(k));
    for (size_t b = 0; b < pads.size(); ++b)
        if (pads.test(b)) Input::consumePadPress(static_cast<PadButton>(b));
}

}  // namespace engine::ui
