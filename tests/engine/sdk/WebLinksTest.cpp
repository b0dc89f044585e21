#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/sdk/WebLinks.h"

using engine::sdk::WebLinks;

namespace {

class WebLinksTest : public ::testing::Test {
protected:
    void SetUp() override {
        WebLinks::setOpener([this](const std::string& url) { opened.push_back(url); });
    }
    void TearDown() override { WebLinks::setOpener(nullptr); }

    engine::Engine eng;
    std::vector<std::string> opened;
};

// A player pressing "Rate us" ten times while the browser comes up gets one browser; a press
// after the pause, or on another link, opens again.
TEST_F(WebLinksTest, QuickRepeatsOfOneLinkOpenItOnce) {
    for (int i = 0; i < 10; ++i) {
        WebLinks::open("https://example.org/rate");
        eng.runFrames(5);
    }
    WebLinks::open("https://example.org/more");
    WebLinks::open("https://example.org/rate");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/rate", "https://example.org/more"}));
    eng.runSeconds(static_cast<float>(WebLinks::kRepeatSeconds) - 0.9f);  // 2 s after the first press
    WebLinks::open("https://example.org/rate");
    EXPECT_EQ(opened.size(), 3u);
    WebLinks::open("file:///etc/passwd");
    WebLinks::open("file:///etc/passwd");
    EXPECT_EQ(opened.size(), 3u) << "a refused address never counts as opened";
}

}  // namespace
