/*
 * Checks how actions get, lose and swap their keys and pad buttons, and how the bindings are read
 * back from the preferences. Each test opens an in-memory store, binds through KeyBindings by
 * action name and then reads the bindings of both the action that asked and the one that had the
 * key. The key conflicts are a table of cases run by one parameterised test; pad buttons, the
 * reset and damaged stored values have tests of their own.
 */
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "engine/prefs/Prefs.h"
#include "game/driving/KeyBindings.h"
#include "game/saved/PrefKeys.h"
#include "tests/support/CaseName.h"

using engine::Key;
using engine::PadButton;
using Kind = KeyBindings::Outcome::Kind;

namespace {

struct Bindings : ::testing::Test {
    void SetUp() override { engine::Prefs::openInMemory(); }
    void TearDown() override { engine::Prefs::close(); }
    // The result of find() is dereferenced unchecked, so the name has to be that of an existing
    // action.
    static const KeyBindings::Action& a(std::string_view name) { return *KeyBindings::find(name); }
    static std::array<Key, KeyBindings::kMaxKeys> keys(std::string_view name) {
        return KeyBindings::keys(a(name));
    }
};

struct KeyCase {
    const char* name;
    const char* action;
    Key key;
    Kind kind;
    std::array<Key, 2> mine;    // the action's keys after
    const char* other;          // the action that had the key, or ""
    std::array<Key, 2> theirs;  // its keys after
};

std::string caseName(const KeyCase& c) { return c.name; }
// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KeyCase. A failing case then prints its name instead of the raw bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

struct KeyConflicts : Bindings, ::testing::WithParamInterface<KeyCase> {};

}  // namespace

TEST_P(KeyConflicts, TakenSwappedOrRefused) {
    const KeyCase& c = GetParam();
    const KeyBindings::Outcome out = KeyBindings::bindKey(a(c.action), c.key);
    EXPECT_EQ(out.kind, c.kind) << out.message;
    EXPECT_EQ(keys(c.action), c.mine);
    // An empty name means no other action was involved, so there is nothing to look up.
    if (*c.other) { EXPECT_EQ(keys(c.other), c.theirs); }
}

// A successful bind leaves the action with just the new key, whatever it had before. The expected
// arrays build on the default keys, such as H for the horn and W with Up for "race", so a changed
// default means changed rows here. Refused rows expect those defaults untouched.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyConflicts,
    ::testing::Values(
        KeyCase{"FreeKey", "horn", Key::U, Kind::Bound, {Key::U, Key::Unknown}, "", {}},
        // GO keeps its other key.
        KeyCase{"TakenFromATwoKeyAction",
                "horn",
                Key::Up,
                Kind::Taken,
                {Key::Up, Key::Unknown},
                "race",
                {Key::W, Key::Unknown}},
        // The radio had only R: it gets the horn's H.
        KeyCase{"SwappedWithAOneKeyAction",
                "horn",
                Key::R,
                Kind::Swapped,
                {Key::R, Key::Unknown},
                "radio",
                {Key::H, Key::Unknown}},
        // One of its own two keys: it keeps just that one.
        KeyCase{"OneOfItsOwn", "race", Key::Up, Kind::Bound, {Key::Up, Key::Unknown}, "", {}},
        KeyCase{"TheBackKey", "horn", Key::Escape, Kind::Refused, {Key::H, Key::Unknown}, "", {}},
        KeyCase{"EnterResetsTheBus", "race", Key::Enter, Kind::Refused, {Key::W, Key::Up}, "", {}},
        KeyCase{"TheFullscreenKey", "camera", Key::F11, Kind::Refused, {Key::C, Key::Unknown}, "", {}},
        KeyCase{"TheTiltKeysTooWhichTheWindowReads",
                "door",
                Key::J,
                Kind::Swapped,
                {Key::J, Key::Unknown},
                "tilt_left",
                {Key::F, Key::Unknown}}),
    test::ByCaseName());

TEST_F(Bindings, PadButtonsSwapAndAIsKeptForTheMenus) {
    EXPECT_EQ(KeyBindings::bindPad(a("horn"), PadButton::B).kind, Kind::Swapped);  // B was the brake's
    EXPECT_EQ(KeyBindings::pad(a("horn")), PadButton::B);
    EXPECT_EQ(KeyBindings::pad(a("brake")), KeyBindings::kNoPad) << "the horn had no button to give";
    // The brake lost B one step earlier and has nothing to hand over, so the pause action ends up
    // without a button, although the outcome is still called a swap.
    EXPECT_EQ(KeyBindings::bindPad(a("brake"), PadButton::Start).kind, Kind::Swapped);
    EXPECT_EQ(KeyBindings::pad(a("pause")), KeyBindings::kNoPad);
    EXPECT_EQ(KeyBindings::bindPad(a("race"), PadButton::A).kind, Kind::Refused);
    EXPECT_EQ(KeyBindings::pad(a("race")), PadButton::RightShoulder);
}

TEST_F(Bindings, ResetPutsEveryDefaultBackInOneChange) {
    (void)KeyBindings::bindKey(a("horn"), Key::Up);
    (void)KeyBindings::bindPad(a("horn"), PadButton::B);
    // The two binds above also took Up from "race" and B from the brake, so the reset has to mend
    // the actions that lost something as well as the horn.
    const auto before = KeyBindings::revision();
    KeyBindings::resetToDefaults();
    EXPECT_NE(KeyBindings::revision(), before);
    for (const KeyBindings::Action& each : KeyBindings::actions()) {
        EXPECT_EQ(KeyBindings::keys(each), each.defaultKeys) << each.name;
        EXPECT_EQ(KeyBindings::pad(each), each.defaultPad) << each.name;
    }
}

TEST_F(Bindings, ADamagedStoredValueReadsAsTheDefaults) {
    PrefKeys::bindKey("race").set(9999);
    PrefKeys::bindPad("race").set(-7);
    // One unusable number brings back the whole default pair, not just the first key.
    EXPECT_EQ(keys("race"), (std::array<Key, 2>{Key::W, Key::Up}));
    EXPECT_EQ(KeyBindings::pad(a("race")), PadButton::RightShoulder);
    EXPECT_EQ(KeyBindings::keyText(a("race")), "W or \u2191");
}
