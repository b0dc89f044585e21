/*
 * Checks that the typed save keys and the string-named preference store agree with each other. The
 * static_asserts fix the spelling of numbered keys at compile time, so a wrong name stops the
 * build; the SavedKeys tests then write through a typed key and read back by string, or the
 * reverse. The fixture opens the store in memory before each test and closes it afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/Prefs.h"
#include "game/saved/PrefKeys.h"

namespace {

// The numbered keys are part of the save format: decimal, no leading zeros, no separator.
static_assert(PrefKeys::unlocklevelno(1).name() == "unlocklevelno1");
static_assert(PrefKeys::unlocklevelno(10).name() == "unlocklevelno10");
static_assert(PrefKeys::vehiclelock(0).name() == "vehicle0lock");
static_assert(PrefKeys::vehiclelock(12).name() == "vehicle12lock");
static_assert(PrefKeys::vehiclelock(2147483647).name() == "vehicle2147483647lock");
// The lowest int gives the longest number, a sign and ten digits. It is written as a subtraction
// because 2147483648 does not fit an int before the minus is applied.
static_assert(PrefKeys::unlocklevelno(-2147483647 - 1).name() == "unlocklevelno-2147483648");

class SavedKeys : public ::testing::Test {
protected:
    void SetUp() override { engine::Prefs::openInMemory(); }
    void TearDown() override { engine::Prefs::close(); }
};

TEST_F(SavedKeys, BeforeTheSettingsDialogEverSavedDefaultsEverythingReadsZero) {
    EXPECT_EQ(PrefKeys::sounds.get(), 0) << "sound effects on";
    EXPECT_EQ(PrefKeys::music.get(), 0) << "music on";
    EXPECT_EQ(PrefKeys::transmission.get(), 0) << "neither automatic (1) nor manual (2) yet";
    EXPECT_EQ(PrefKeys::tiltsens.get(), 0.0f);
    EXPECT_EQ(PrefKeys::cash.get(), 0);
    EXPECT_FALSE(PrefKeys::levelno.exists());
    EXPECT_EQ(PrefKeys::cash.get(250), 250);
}

TEST_F(SavedKeys, EachKeyKeepsItsDeclaredType) {
    PrefKeys::tiltsens.set(0.5f);
    PrefKeys::cash.set(11000);
    EXPECT_EQ(engine::Prefs::getFloat("tiltsens"), 0.5f);
    // The fallback is -1 because 0.5 cut down to an integer would be 0, which looks the same as
    // the default.
    EXPECT_EQ(engine::Prefs::getInt("tiltsens", -1), -1) << "a float key never reads as an integer";
    EXPECT_EQ(engine::Prefs::getInt("cash"), 11000);
    EXPECT_EQ(PrefKeys::tiltsens.get(), 0.5f);
}

TEST_F(SavedKeys, TwoDigitNumbersMakeTheirOwnKeys) {
    PrefKeys::unlocklevelno(10).set(1);
    PrefKeys::vehiclelock(12).set(1);
    EXPECT_EQ(engine::Prefs::getInt("unlocklevelno10"), 1);
    EXPECT_EQ(PrefKeys::unlocklevelno(1).get(), 0) << "level 10 unlocks level 10 only";
    // A name built from a single digit of 12 would have landed on key 1 or key 2.
    EXPECT_FALSE(PrefKeys::vehiclelock(1).exists());
    EXPECT_FALSE(PrefKeys::vehiclelock(2).exists());
    const int k = 7;
    EXPECT_EQ(std::string(PrefKeys::unlocklevelno(k + 3)), "unlocklevelno10");
}

}  // namespace
