/*
 * Drives the static Log through its console, kept file, plain copy, capture and stderr outputs and
 * compares the exact text each one gets. Log's state is shared by the whole process, so the
 * fixture resets it around a test and supplies a temporary folder for the files. Repeats are held
 * back as a pending count, which is why a flush, a close or a crash note comes before the text
 * that must show that count.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

using namespace engine;

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::flush();  // no run of an earlier test's lines is pending
        // Two tests switch the console off and TearDown does not switch it back on, so it is set
        // again here.
        Log::setStdout(true);
    }
    void TearDown() override {
        Log::closeKept();
        Log::closeFile();
        Log::flush();
        Log::endCapture();
    }
    test::TempFolder dir;
};

TEST_F(LogTest, RepeatsCollapseOnTheConsoleAndInTheKeptLogButNotInTheCopyOrCapture) {
    ASSERT_TRUE(Log::openKept(dir / "kept.log"));
    ASSERT_TRUE(Log::openFile(dir / "copy.log"));
    Log::beginCapture();
    testing::internal::CaptureStdout();
    for (const char* line : {"a", "a", "a", "b", "c", "c"}) Log::write(line);
    // No different line follows the last "c" to end its run, so its count is still pending.
    // Without this flush the captured console text would lack the final "… (×2)".
    Log::flush();
    const std::string console = testing::internal::GetCapturedStdout();
    Log::closeKept();
    Log::closeFile();

    EXPECT_EQ(console, "a\n… (×3)\nb\nc\n… (×2)\n");
    EXPECT_EQ(readAll(dir / "kept.log"), "a\n… (×3)\nb\nc\n… (×2)\n");
    EXPECT_EQ(readAll(dir / "copy.log"), "a\na\na\nb\nc\nc\n");
    EXPECT_EQ(Log::countLine("a"), 3);
}

TEST_F(LogTest, AFaultGoesOutOnceOnStderrAndNotOnStdout) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Log::write("ordinary");
    Log::error("fault");
    Log::error("fault");
    Log::write("after");
    Log::flush();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ordinary\nafter\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "fault\n… (×2)\n");
}

TEST_F(LogTest, TheKeptLogKeepsThePreviousRunAndItsNewestLinesUnderTheCap) {
    Log::setStdout(false);
    ASSERT_TRUE(Log::openKept(dir / "citybus.log"));
    Log::write("first run");
    Log::closeKept();

    constexpr std::size_t kCap = 8192;
    // Opening the same path again moves the earlier file to citybus.log.old before the new run
    // begins.
    ASSERT_TRUE(Log::openKept(dir / "citybus.log", kCap));
    // These lines come to 18890 bytes, more than twice the cap, so old ones must be dropped along
    // the way.
    for (int i = 0; i < 2000; ++i) Log::write("line " + std::to_string(i));
    // Still open, as after a crash: every line written so far is already in the file.
    const std::string kept = readAll(dir / "citybus.log");
    EXPECT_EQ(readAll(dir / "citybus.log.old"), "first run\n");
    EXPECT_LE(kept.size(), kCap);
    // The last line is 10 bytes long with its newline, so finding it at size minus 10 proves that
    // nothing follows it.
    EXPECT_EQ(kept.rfind("line 1999\n"), kept.size() - 10);
    EXPECT_EQ(kept.find("line 0\n"), std::string::npos);
    EXPECT_EQ(kept.rfind("… (older lines dropped", 0), 0u) << kept.substr(0, 80);
}

TEST_F(LogTest, ACrashNoteEndsTheKeptLogWithThePendingCount) {
    Log::setStdout(false);
    ASSERT_TRUE(Log::openKept(dir / "citybus.log"));
    for (int i = 0; i < 12; ++i) Log::write("same");
    testing::internal::CaptureStderr();
    // Twelve equal lines leave one "same" in the file and a pending count. The crash note must
    // write that count first, with no flush or close to help it.
    Log::crashed(11);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "citybus: crashed (signal 11)\n");
    EXPECT_EQ(readAll(dir / "citybus.log"), "same\n… (×12)\ncitybus: crashed (signal 11)\n");
}

TEST_F(LogTest, AnUnwritableKeptLogSaysSoAndTheLogCarriesOn) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Log::openKept(dir / "no-such-folder/citybus.log"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot keep a log in"), std::string::npos);
    Log::beginCapture();
    Log::write("still logged");
    EXPECT_TRUE(Log::hasLine("still logged"));
}

}  // namespace
