// The save data as a player meets it through the executable: --print-prefs and a damaged file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/RunGame.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

using test::Outcome;
using test::readFile;

Outcome citybus(const std::string& args, const test::TempFolder& scratch, const std::string& prefix = {}) {
    return test::runGame(args, scratch, "", prefix);
}

// Runs the executable twice on one folder and writes to the store in between from the test's own
// process, so the values have to travel through the file on disk.
TEST(SaveData, PrintPrefsOnAFreshFolderPrintsNothingThenShowsWhatWasSet) {
    test::TempFolder scratch;
    const std::string data = scratch / "data";
    Outcome fresh = citybus("--data-dir '" + data + "' --print-prefs", scratch);
    EXPECT_EQ(fresh.status, 0) << fresh.err;
    EXPECT_EQ(fresh.out, "");
    {
        // The inner block closes the store before the second run opens the same folder.
        engine::PreferenceStore store({.folder = data});
        store.setInt("cash", 11000);
        store.setFloat("tiltsens", 1.0f);
        store.setInt("unlocklevelno10", 1);
    }
    Outcome after = citybus("--data-dir '" + data + "' --print-prefs", scratch);
    EXPECT_EQ(after.status, 0) << after.err;
    // Each line is key, type and value. The type column is what tells the float 1 from the int 1,
    // as 1.0f prints without a decimal point.
    EXPECT_EQ(after.out, "cash int 11000\ntiltsens float 1\nunlocklevelno10 int 1\n");
}

TEST(SaveData, GameRunsOnAStoreOfRandomBytesAndKeepsThemBeside) {
    test::TempFolder scratch;
    const std::string data = scratch / "data";
    fs::create_directory(data);
    std::string junk(6000, '\0');
    // The fixed seed gives the same junk on every run, so a failure can be repeated.
    std::mt19937 rng(3);
    for (char& c : junk) c = static_cast<char>(rng());
    std::ofstream(data + "/prefs.sqlite", std::ios::binary) << junk;

    Outcome game = citybus("--headless --data-dir '" + data + "' --frames 60", scratch);
    EXPECT_EQ(game.status, 0) << game.err;
    // The kept file's name has an ending the test does not know, so the folder is searched for the
    // prefix; rfind at position 0 is a starts-with test.
    std::string aside;
    for (const auto& e : fs::directory_iterator(data))
        if (e.path().filename().string().rfind("prefs.sqlite.damaged-", 0) == 0) aside = e.path().string();
    ASSERT_FALSE(aside.empty()) << "the damaged file is kept";
    // Compared byte for byte: the file is moved aside, not repaired or cut.
    EXPECT_EQ(readFile(aside), junk);
    EXPECT_NE(game.err.find(aside), std::string::npos) << "the message names it: " << game.err;

    engine::Log::setStdout(false);
    // Opened after the game has ended, to see that the folder holds a usable store again. The log
    // is kept off stdout meanwhile and switched back on afterwards.
    engine::PreferenceStore store({.folder = data});
    EXPECT_TRUE(store.persistent()) << "a fresh store took its place";
    engine::Log::setStdout(true);
}

// A FIFO where the save should be used to hold --print-prefs (and the game) for ever. `timeout`
// turns a hang into a failure rather than a stuck suite.
TEST(SaveData, PrintPrefsOverAFifoSaysSoAndGoesOn) {
    test::TempFolder scratch;
    const std::string data = scratch / "data";
    fs::create_directory(data);
    // Opening a FIFO to read normally blocks until someone opens it to write, and here nobody ever
    // does.
    ASSERT_EQ(::mkfifo((data + "/prefs.sqlite").c_str(), 0600), 0);
    Outcome listing = citybus("--data-dir '" + data + "' --print-prefs", scratch, "timeout 60 ");
    // If `timeout` has to stop the program it exits with 124, so a hang shows up here as a wrong
    // status.
    EXPECT_EQ(listing.status, 0) << listing.err;
    EXPECT_EQ(listing.out, "");
    EXPECT_NE(listing.err.find(data + "/prefs.sqlite cannot be used (it is a FIFO)"), std::string::npos)
        << listing.err;
    // Must come second, on the same folder: the listing above has already moved the FIFO away, so
    // the game finds nothing to report and its stderr stays empty.
    Outcome game = citybus("--headless --data-dir '" + data + "' --frames 30", scratch, "timeout 60 ");
    EXPECT_EQ(game.status, 0) << game.err;
    EXPECT_EQ(game.err, "") << "set aside once, a fresh store since";
}

}  // namespace
