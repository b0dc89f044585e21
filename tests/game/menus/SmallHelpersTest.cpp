#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/menus/Constants.h"
#include "game/menus/FPSDisplay.h"
#include "game/menus/TextTyping.h"

using engine::GameObject;

namespace {

TEST(Constants, SceneStartClearsEveryLevelFlag) {
    engine::Engine engine;
    Constants::LevelOver = Constants::starttime = Constants::tiltcontrol = Constants::steercontrol = true;
    Constants::gameOver = Constants::collectAllCoins = Constants::CompleteBeforeTime = Constants::vehicleparked = true;
    GameObject::create("constants")->addComponent<Constants>();
    engine.runFrames(1);
    for (bool flag : {Constants::LevelOver, Constants::starttime, Constants::tiltcontrol, Constants::steercontrol,
                      Constants::gameOver, Constants::collectAllCoins, Constants::CompleteBeforeTime,
                      Constants::vehicleparked})
        EXPECT_FALSE(flag);
}

struct Typing : ::testing::Test {
    engine::Engine engine;
    engine::ui::Text& text = GameObject::create("label")->addComponent<engine::ui::Text>();
    TextTyping& typing = GameObject::create("typer")->addComponent<TextTyping>();
    Typing() {
        typing.text = &text;
        typing.textSpeed = 0.1f;
        engine.runFrames(1);
    }
};

TEST_F(Typing, TypesOneCharacterPerDelayThenStops) {
    text.setText(">");
    typing.StartTyping("abc");
    engine.runSeconds(0.11f);
    EXPECT_EQ(text.text(), ">a");
    engine.runSeconds(0.1f);
    EXPECT_EQ(text.text(), ">ab");
    engine.runSeconds(0.1f);
    EXPECT_EQ(text.text(), ">abc");
    EXPECT_EQ(typing.runningSequenceCount(), 1);
    engine.runSeconds(0.12f);
    EXPECT_EQ(typing.runningSequenceCount(), 0);
}

TEST_F(Typing, ASecondStringContinuesFromTheFirstsCount) {
    typing.StartTyping("abc");
    engine.runSeconds(1.0f);
    typing.StartTyping("xyz");
    engine.runSeconds(1.0f);
    EXPECT_EQ(text.text(), "abc");
    typing.StartTyping("xyzw");
    engine.runSeconds(1.0f);
    EXPECT_EQ(text.text(), "abcw");
}

TEST(FPSDisplay, ReadoutFormat) {
    EXPECT_EQ(FPSDisplay::format(1.0f / 60.0f), "16.7 ms (60 fps)");
    EXPECT_EQ(FPSDisplay::format(0.04f), "40.0 ms (25 fps)");
    EXPECT_EQ(FPSDisplay::format(0.0f), "0.0 ms (inf fps)");
}

TEST(FPSDisplay, AverageStartsFromZeroAndDecaysWhilePaused) {
    engine::Engine engine;
    auto& text = GameObject::create("fps")->addComponent<engine::ui::Text>();
    auto& fps = GameObject::create("display")->addComponent<FPSDisplay>();
    fps.fpsText = &text;
    engine.runFrames(1, 0.02f);
    EXPECT_EQ(text.text(), "2.0 ms (500 fps)");   // a tenth of the first frame's time
    engine.runFrames(200, 0.02f);
    EXPECT_EQ(text.text(), "20.0 ms (50 fps)");
    engine::Time::setTimeScale(0.0f);
    engine.runFrames(10, 0.02f);
    EXPECT_EQ(text.text(), "7.0 ms (143 fps)");
    engine::Time::setTimeScale(1.0f);
}

}  // namespace
