/*
 * Exercises the main menu: the exit dialog, the settings dialog and the way on to the mode
 * selection. The fixture builds the menu in scene 1 with both dialogs hidden, and the tests either
 * call the button handlers or feed the Escape key through the engine's input.
 */
#include "engine/platform/Input.h"
#include "game/menus/MainMenuScipt.h"
#include "tests/game/menus/MenuFixture.h"

using menus_test::MenuTest;

namespace {

struct MainMenu : MenuTest {
    MainMenuScipt* menu = nullptr;
    void open() {
        enterScene(1);
        menu = &object("Menu")->addComponent<MainMenuScipt>();
        menu->exitDialogue = object("ExitDialog", nullptr, false);
        menu->SettingDialoge = object("SettingsDialog", nullptr, false);
        frames(1);
    }
    // The key is down for one frame and up for the next, so that two calls in a row count as two
    // presses and not as one long one.
    void pressBack() {
        engine::Input::setKey(engine::Key::Escape, true);
        frames(1);
        engine::Input::setKey(engine::Key::Escape, false);
        frames(1);
    }
};

}  // namespace

TEST_F(MainMenu, BackKeyFlipsTheExitDialogAndYesQuits) {
    open();
    pressBack();
    EXPECT_TRUE(menu->exitDialogue->activeSelf());
    pressBack();
    EXPECT_FALSE(menu->exitDialogue->activeSelf());
    menu->exitButton();
    EXPECT_TRUE(menu->exitDialogue->activeSelf());
    menu->noButton();
    EXPECT_FALSE(menu->exitDialogue->activeSelf());
    menu->yesButton();
    EXPECT_EQ(engine_->quitRequested(), 0);
}

TEST_F(MainMenu, PlayLoadsTheModeSelectionWithPressFeedback) {
    open();
    engine::GameObject* play = object("Play");
    menu->PlayClicked(play);
    // The scales are read before the next frame, because the load then replaces the scene that
    // holds the button.
    EXPECT_EQ(play->transform().localScale().x, 0.7f);
    menu->buttonUnPress(play);
    EXPECT_EQ(play->transform().localScale().x, 0.8f);
    frames(1);
    EXPECT_EQ(scene(), 2);
}

TEST_F(MainMenu, SettingsDialogOpensAndCloses) {
    open();
    menu->SettngBtn();
    EXPECT_TRUE(menu->SettingDialoge->activeSelf());
    menu->SettingDialoge_Cancle();
    EXPECT_FALSE(menu->SettingDialoge->activeSelf());
}
