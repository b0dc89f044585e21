/*
 * Follows the mode selection screen from the choice of career or free ride, through the filling
 * loading bar, to the scene it leads to. The fixture builds the screen in scene 2, and frames are
 * counted because the bar grows by a fixed step per frame.
 */
#include "engine/ui/Image.h"
#include "game/menus/ModeSelection.h"
#include "tests/game/menus/MenuFixture.h"

using menus_test::MenuTest;

namespace {

struct ModeScreen : MenuTest {
    ModeSelection* mode = nullptr;
    engine::ui::Image* fill = nullptr;
    engine::GameObject* overlay = nullptr;

    void open() {
        enterScene(2);
        overlay = object("Loading", nullptr, false);
        fill = bar("LoadingBar");
        mode = &object("Mode")->addComponent<ModeSelection>();
        mode->loading = overlay;
        mode->loadingbar = fill;
        frames(1);
    }
    // The flag is static and would carry free ride over into later tests.
    void TearDown() override {
        ModeSelection::FreeMoode = false;
        MenuTest::TearDown();
    }
};

}  // namespace

TEST_F(ModeScreen, TheBarTakes101AdditionsAndTheNextStepLoads) {
    open();
    mode->CareerMode();
    mode->Play();
    EXPECT_TRUE(overlay->activeSelf());
    frames(100);
    EXPECT_LT(fill->fillAmount(), 1.0f) << "100 additions of 0.01 stay just below full";
    EXPECT_EQ(scene(), 2);
    frames(1);
    EXPECT_EQ(fill->fillAmount(), 1.0f) << "the 101st is stored clamped, exactly full";
    EXPECT_EQ(scene(), 2);
    frames(1);
    EXPECT_EQ(scene(), 3) << "the career goes on to the level map";
    EXPECT_TRUE(sdk->called("showMRec mrec-0"));
    EXPECT_TRUE(sdk->called("hideMRec mrec-0"));
}

TEST_F(ModeScreen, FreeRideSkipsOneScreenAndTwoChainsStillLoadOnce) {
    open();
    mode->FreeMOde();
    EXPECT_TRUE(ModeSelection::FreeMoode);
    mode->Play();
    frames(10);
    mode->Play();
    // A single chain needs 102 frames, so the 120 below give the second one time to load as well
    // if nothing stopped it.
    const int before = loads();
    frames(120);
    EXPECT_EQ(scene(), 4);
    EXPECT_EQ(loads(), before + 1);
}

TEST_F(ModeScreen, AFullBarLoadsAfterTheFirstWaitAndBackGoesToTheMainMenu) {
    open();
    fill->setFillAmount(1.0f);
    mode->Play();
    frames(1);
    EXPECT_EQ(scene(), 3);

    // The load took the first screen with it, so a new one is built before Back is tried.
    open();
    mode->Back();
    frames(1);
    EXPECT_EQ(scene(), 1);
}
