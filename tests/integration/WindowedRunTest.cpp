// The game in a window, as a person starts it: the first frames are drawn and a screenshot of
// them shows a picture, not a blank.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <set>

#include "tests/support/RunGame.h"

TEST(WindowedRun, ThirtyFramesGiveAScreenshotThatIsNotBlank) {
    test::TempFolder scratch;
    const std::string shot = scratch / "shot.png";
    test::Outcome run = test::runGame(
        "--frames 30 --screenshot '" + shot + "' --data-dir '" + (scratch / "data") + "'", scratch);
    ASSERT_EQ(run.status, 0) << run.err;
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr) << "no PNG at " << shot;
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    std::set<unsigned> colours;
    for (int i = 0; i < w * h; i += 97) {
        const unsigned char* p = pixels + 4 * i;
        colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
    }
    stbi_image_free(pixels);
    EXPECT_GE(colours.size(), 2u) << "the screenshot is one flat colour";
}
