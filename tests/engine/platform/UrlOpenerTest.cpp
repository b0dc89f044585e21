#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"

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
        EXPECT_EQ(Log::captured()[0], std::string("openUrl refused (only http and https addresses open): ") + url);
    }
}

TEST_F(UrlOpenerTest, HeadlessRunsOnlyLogTheAddress) {
    for (const char* url : {"https://example.com/privacy", "HTTP://Example.com/rate?id=1&x=2"}) {
        Log::beginCapture();
        EXPECT_TRUE(isOpenableUrl(url)) << url;
        EXPECT_TRUE(openUrl(url)) << url;
        EXPECT_TRUE(Log::hasLine(std::string("openUrl: ") + url)) << url;
        EXPECT_EQ(Log::captured().size(), 1u);
    }
}

}  // namespace
