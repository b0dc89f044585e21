/*
 * Steps an engine by hand to check that a scene start resets the shared game flags, that text is
 * typed at a fixed pace, and that the frame-time readout formats, shows and refreshes correctly.
 * The two fixtures build the engine first, then the objects whose components they wire to a label.
 * Flags, settings and time scale are static, so they outlive a test's objects and have to be set
 * or restored explicitly.
 */
#include <gtest/gtest.h>

#include <array>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/menus/Constants.h"
#include "game/menus/FPSDisplay.h"
#include "game/menus/TextTyping.h"
#include "game/saved/PrefKeys.h"

using engine::GameObject;

namespace {

TEST(Constants, SceneStartClearsEveryLevelFlag) {
    engine::Engine engine;
    // Raising the flags first makes the check meaningful: a flag that the component forgot to
    // clear would still read true after the frame.
    Constants::LevelOver = Constants::starttime = Constants::tiltcontrol = Constants::steercontrol = true;
    Constants::gameOver = Constants::collectAllCoins = Constants::CompleteBeforeTime =
        Constants::vehicleparked = true;
    GameObject::create("constants")->addComponent<Constants>();
    engine.runFrames(1);
    for (bool flag : {Constants::LevelOver, Constants::starttime, Constants::tiltcontrol,
                      Constants::steercontrol, Constants::gameOver, Constants::collectAllCoins,
                      Constants::CompleteBeforeTime, Constants::vehicleparked})
        EXPECT_FALSE(flag);
}

struct Typing : ::testing::Test {
    engine::Engine engine;
    // Members are initialised in declaration order, so the engine exists before these two objects
    // are created.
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
    // The delay comes before the character. At 0.1 s a character, 0.11 s lands just past the first
    // step, and the margin keeps frame rounding from deciding the result.
    engine.runSeconds(0.11f);
    EXPECT_EQ(text.text(), ">a");
    engine.runSeconds(0.1f);
    EXPECT_EQ(text.text(), ">ab");
    engine.runSeconds(0.1f);
    EXPECT_EQ(text.text(), ">abc");
    // The sequence waits out one more delay after the last character, so it still counts as
    // running here and ends within the next 0.12 s.
    EXPECT_EQ(typing.runningSequenceCount(), 1);
    engine.runSeconds(0.12f);
    EXPECT_EQ(typing.runningSequenceCount(), 0);
}

// The typed count survives between calls. After "abc" it is 3, so "xyz" has nothing left to add,
// while "xyzw" adds just its fourth character.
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

TEST(FPSDisplay, ReadoutFormatNeverShowsNonsense) {
    struct Case {
        float seconds;
        const char* text;
    };
    const Case cases[] = {
        {1.0f / 60.0f, "16.7 ms (60 fps)"},
        {0.04f, "40.0 ms (25 fps)"},
        {1.0f / 3.0f, "333.3 ms (3 fps)"},
        {0.0f, ""},
        {-0.02f, ""},
        {1e-9f, ""},
        {std::numeric_limits<float>::quiet_NaN(), ""},
        {std::numeric_limits<float>::infinity(), ""},
    };
    std::array<char, 32> buffer{};
    for (const Case& c : cases) EXPECT_EQ(FPSDisplay::format(c.seconds, buffer), c.text) << c.seconds;
}

struct FrameReadout : ::testing::Test {
    engine::Engine engine;
    GameObject* label = GameObject::create("fps");
    engine::ui::Text& text = label->addComponent<engine::ui::Text>();
    FrameReadout() { engine::Prefs::openInMemory(); }
    // These statics would otherwise leak into the next test, as a forced readout or a stopped
    // clock.
    ~FrameReadout() override {
        FPSDisplay::forceShown = false;
        engine::Time::setTimeScale(1.0f);
        engine::Prefs::close();
    }
    void addDisplay() { GameObject::create("display")->addComponent<FPSDisplay>().fpsText = &text; }
};

TEST_F(FrameReadout, OffUnlessTheSettingOrTheRunAsksForIt) {
    addDisplay();
    engine.runFrames(30);
    EXPECT_FALSE(label->activeSelf());
    EXPECT_EQ(text.text(), "");

    // One switch is on and the other off in each pass, which shows that either suffices alone.
    for (const bool bySetting : {true, false}) {
        SCOPED_TRACE(bySetting ? "the setting" : "--show-fps");
        PrefKeys::showfps.set(bySetting ? 1 : 0);
        FPSDisplay::forceShown = !bySetting;
        // Hides the label again, so that the new display has to be what shows it.
        label->setActive(false);
        addDisplay();
        engine.runFrames(1);
        EXPECT_TRUE(label->activeSelf());
        EXPECT_EQ(text.text(), "20.0 ms (50 fps)");
    }
}

// Paused or fast-forwarded, the readout tells the real frame time; refreshes reuse the text's
// storage, so the readout costs no allocation a frame.
TEST_F(FrameReadout, ReadsRealTimeWhilePausedAndWritesInPlace) {
    PrefKeys::showfps.set(1);
    addDisplay();
    engine.runFrames(1, 0.02f);
    EXPECT_EQ(text.text(), "20.0 ms (50 fps)") << "the first frame is the average, not a tenth of it";
    const char* storage = text.text().data();
    engine::Time::setTimeScale(0.0f);
    engine.runFrames(100, 0.02f);
    EXPECT_EQ(text.text(), "20.0 ms (50 fps)");
    engine::Time::setTimeScale(3.0f);
    // The readout is smoothed, so it gets 200 frames to settle on 40.0 ms. Both texts have 16
    // characters, so the same storage can hold them.
    engine.runFrames(200, 0.04f);
    EXPECT_EQ(text.text(), "40.0 ms (25 fps)");
    EXPECT_EQ(text.text().data(), storage);
}

}  // namespace
