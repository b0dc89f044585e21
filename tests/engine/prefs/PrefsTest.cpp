/*
 * Exercises the static Prefs calls, which share one store for the whole process. Each test
 * therefore starts and ends with it closed, and the tests follow it through first use without
 * opening, opening at a folder, closing, reopening and replacement by an in-memory store.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::Prefs;

class PrefsFacade : public ::testing::Test {
protected:
    void SetUp() override {
        // Closes a store that an earlier test may have left open; the first test depends on
        // starting with none.
        Prefs::close();
        engine::Log::setStdout(false);
        engine::Log::beginCapture();
    }
    void TearDown() override {
        Prefs::close();
        engine::Log::endCapture();
        engine::Log::setStdout(true);
    }
};

TEST_F(PrefsFacade, UsedBeforeAnyOpenKeepsValuesInMemoryAndSaysSoOnce) {
    EXPECT_FALSE(Prefs::isOpen());
    EXPECT_EQ(Prefs::getInt("cash"), 0);
    Prefs::setInt("cash", 5);
    EXPECT_EQ(Prefs::getInt("cash"), 5);
    EXPECT_TRUE(Prefs::isOpen());
    EXPECT_FALSE(Prefs::saveFailed()) << "an in-memory store is not a failed save";
    // Several calls were made without an open, yet just one line may be logged.
    EXPECT_EQ(engine::Log::captured().size(), 1u);
}

TEST_F(PrefsFacade, OpenAtAFolderWritesThroughAndTheNextRunReadsIt) {
    test::TempFolder dir;
    Prefs::open(dir.path());
    Prefs::setInt("cash", 11000);
    Prefs::setFloat("tiltsens", 1.0f);
    Prefs::close();
    // The next open has to load from the folder, as a new run would.
    EXPECT_FALSE(Prefs::isOpen());

    Prefs::open(dir.path());
    EXPECT_TRUE(Prefs::hasKey("cash"));
    EXPECT_EQ(Prefs::getInt("cash"), 11000);
    EXPECT_EQ(Prefs::getInt("cash", 3), 11000);
    EXPECT_EQ(Prefs::getFloat("tiltsens"), 1.0f);
    EXPECT_EQ(Prefs::getFloat("missing", 2.0f), 2.0f);
    std::ostringstream out;
    Prefs::dump(out);
    EXPECT_EQ(out.str(), "cash int 11000\ntiltsens float 1\n");
    // Opening at a usable folder is silent, unlike the fallback to memory.
    EXPECT_TRUE(engine::Log::captured().empty());

    Prefs::openInMemory();  // replaces the open store; its folder keeps what was written
    EXPECT_FALSE(Prefs::hasKey("cash"));
}

}  // namespace
