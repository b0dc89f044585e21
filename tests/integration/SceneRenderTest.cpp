// One frame of every scene of the build list, drawn in a window: each is a picture of many
// colours, not a blank or a flat fill.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <set>
#include <string>

#include "tests/support/RunGame.h"

class SceneRender : public ::testing::TestWithParam<int> {};

TEST_P(SceneRender, FirstFramesAreAPicture) {
    const int scene = GetParam();
    test::TempFolder scratch;
    const std::string shot = scratch / "shot.png";
    test::Outcome run = test::runGame("--scene " + std::to_string(scene) + (scene == 5 ? " --level 1" : "") +
                                          " --frames 4 --render-scale 0.5 --screenshot '" + shot +
                                          "' --data-dir '" + (scratch / "data") + "'",
                                      scratch);
    ASSERT_EQ(run.status, 0) << run.err;
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr) << "no PNG at " << shot;
    std::set<unsigned> colours;
    for (int i = 0; i < w * h; i += 53) {
        const unsigned char* p = pixels + 4 * i;
        colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
    }
    stbi_image_free(pixels);
    EXPECT_GE(colours.size(), 12u) << "scene " << scene << " drew too few colours to be a picture";
}

INSTANTIATE_TEST_SUITE_P(EveryScene, SceneRender, ::testing::Range(0, 6));
