/*
 * Covers which addresses openUrl accepts and what it does with them when launching is off, when an
 * opener is found on $PATH and when none is. Results are read from the return value and the
 * captured log, where a refusal or failure must be exactly one line. The launching switch and
 * $PATH are process-wide, so whatever changes them puts them back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"
#include "tests/support/TempFolder.h"

using namespace engine;

namespace {

class UrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        setUrlLaunching(false);
        Log::beginCapture();
    }
    void TearDown() override { Log::endCapture(); }
};

TEST_F(UrlOpenerTest, RefusesEverythingButHttpAndHttpsWithOneLine) {
    // Besides other schemes, the list holds http addresses without a host or with a space or
    // newline, and text that a command line would read as an option.
    const char* refused[] = {
        "",
        "ftp://example.com/file",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "market://details?id=city.bus",
        "--help",
        "http://",
        "https:///no-host",
        "http://example.com/a b",
        "https://example.com/\n--new-window",
        "mailto:someone@example.com",
        "httpx://example.com",
    };
    for (const char* url : refused) {
        Log::beginCapture();
        EXPECT_FALSE(openUrl(url)) << url;
        ASSERT_EQ(Log::captured().size(), 1u) << url;
        EXPECT_EQ(Log::captured()[0],
                  std::string("openUrl refused (only http and https addresses open): ") + url);
    }
}

TEST_F(UrlOpenerTest, HeadlessRunsOnlyLogTheAddress) {
    // The scheme is matched without regard to case. With launching off openUrl still returns true,
    // and the logged address is the only trace of the call.
    for (const char* url : {"https://example.com/privacy", "HTTP://Example.com/rate?id=1&x=2"}) {
        Log::beginCapture();
        EXPECT_TRUE(isOpenableUrl(url)) << url;
        EXPECT_TRUE(openUrl(url)) << url;
        EXPECT_TRUE(Log::hasLine(std::string("openUrl: ") + url)) << url;
        EXPECT_EQ(Log::captured().size(), 1u);
    }
}

// A stand-in for the system's opener on $PATH: it notes the address it was given, talks on both
// of its outputs and exits with the status it was written with.
class FakeOpener {
public:
    // Replaces $PATH outright, so no real opener can be found behind this one. The script can
    // still run because its interpreter has an absolute path and echo and exit are built into the
    // shell.
    explicit FakeOpener(int exitStatus) {
        const std::string script = folder / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\necho \"$1\" > " << (folder / "given") << "\n"
                              << "echo opener-chatter\necho opener-complaint >&2\nexit " << exitStatus
                              << "\n";
        ::chmod(script.c_str(), 0755);
        if (const char* p = std::getenv("PATH")) oldPath = p;
        ::setenv("PATH", folder.path().c_str(), 1);
        setUrlLaunching(true);
    }
    ~FakeOpener() {
        setUrlLaunching(false);
        ::setenv("PATH", oldPath.c_str(), 1);
    }
    [[nodiscard]] std::string given() const {
        std::string line;
        std::getline(std::ifstream(folder / "given"), line);
        return line;
    }
    test::TempFolder folder;
    std::string oldPath;
};

TEST_F(UrlOpenerTest, TheOpenerKeepsOutOfTheGamesOutputAndAFailureIsOneLine) {
    const std::string url = "https://example.com/rate?id=1";
    for (int status : {0, 3}) {
        FakeOpener opener(status);
        Log::beginCapture();
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        // True means the opener was started; its exit status is known only later, so status 3
        // returns true as well.
        EXPECT_TRUE(openUrl(url));
        // The opener is a separate process: without this wait its address file, its output and the
        // failure line might not be there yet.
        waitForUrlOpeners();
        const std::string out =
            testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
        EXPECT_EQ(opener.given(), url);
        EXPECT_EQ(out.find("opener-"), std::string::npos) << out;
        if (status == 0) {
            EXPECT_TRUE(Log::captured().empty());
        } else {
            ASSERT_EQ(Log::captured().size(), 1u);
            EXPECT_EQ(Log::captured()[0],
                      "openUrl: could not open " + url + " (xdg-open exited with status 3)");
        }
    }
}

TEST_F(UrlOpenerTest, WithNoOpenerInstalledOneLineSaysSo) {
    test::TempFolder emptyPath;
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", emptyPath.path().c_str(), 1);
    setUrlLaunching(true);
    EXPECT_FALSE(openUrl("https://example.com/more"));
    // Restored before the first ASSERT, which would leave the test at once on failure.
    setUrlLaunching(false);
    ::setenv("PATH", oldPath.c_str(), 1);
    ASSERT_EQ(Log::captured().size(), 1u);
    EXPECT_EQ(Log::captured()[0],
              "openUrl: nothing here can open links (xdg-open is not installed): https://example.com/more");
}

}  // namespace
