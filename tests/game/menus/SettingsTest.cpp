/*
 * Checks that the settings screen fills in missing preferences, keeps existing ones and shows them
 * as pairs of on and off objects. The fixture builds the screen with both halves of each pair
 * visible, so a hidden half is the work of the component's first frame. Tests seed the preferences
 * before open(), then call the toggle handlers and compare the stored value, the visible object
 * and the render quality.
 */
#include "engine/render/Quality.h"
#include "engine/ui/Slider.h"
#include "game/menus/GameSettings.h"
#include "game/saved/PrefKeys.h"
#include "tests/game/menus/MenuFixture.h"

using menus_test::MenuTest;

namespace {

struct Settings : MenuTest {
    GameSettings* s = nullptr;

    void open() {
        enterScene(1);
        s = &object("Settings")->addComponent<GameSettings>();
        s->soundActive = object("SoundOn");
        s->soundInActive = object("SoundOff");
        s->musicActive = object("MusicOn");
        s->musicInActive = object("MusicOff");
        s->Manual = object("Manual");
        s->Automatic = object("Automatic");
        s->ShadowOn = object("ShadowOn");
        s->ShadowOff = object("ShadowOff");
        auto& slider = object("Tilt")->addComponent<engine::ui::Slider>();
        // The default of 1.0 and the stored 2.5 used below both lie inside this range, so the
        // slider can show them.
        slider.setRange(0.5f, 3.0f);
        s->tiltslider = &slider;
        frames(1);
    }
};

}  // namespace

TEST_F(Settings, DefaultsAreWrittenWhenMissingAndShown) {
    // Neither shadow setting gives level 5, so the 3 read later has to come from the screen:
    // shadows off is 3, shadows on is 4.
    engine::Quality::set(5);
    open();
    EXPECT_EQ(PrefKeys::sounds.get(), 0);
    EXPECT_EQ(PrefKeys::music.get(), 0);
    EXPECT_EQ(PrefKeys::tiltsens.get(), 1.0f);
    EXPECT_EQ(PrefKeys::transmission.get(), 1);
    EXPECT_EQ(PrefKeys::shadows.get(), 0);
    EXPECT_EQ(engine::Quality::level(), 3);
    // For sound, 0 means on and 1 means off; shadows are the other way round.
    EXPECT_TRUE(s->soundActive->activeSelf());
    EXPECT_FALSE(s->soundInActive->activeSelf());
    EXPECT_TRUE(s->Automatic->activeSelf());
    EXPECT_FALSE(s->Manual->activeSelf());
    EXPECT_TRUE(s->ShadowOff->activeSelf());
    EXPECT_EQ(s->tiltslider->value(), 1.0f);
}

TEST_F(Settings, ExistingValuesAreNeverOverwritten) {
    PrefKeys::sounds.set(1);
    PrefKeys::tiltsens.set(2.5f);
    PrefKeys::transmission.set(2);
    PrefKeys::shadows.set(1);
    open();
    EXPECT_EQ(PrefKeys::sounds.get(), 1);
    EXPECT_EQ(PrefKeys::tiltsens.get(), 2.5f);
    EXPECT_EQ(PrefKeys::transmission.get(), 2);
    EXPECT_FALSE(s->soundActive->activeSelf());
    EXPECT_TRUE(s->Manual->activeSelf());
    EXPECT_EQ(engine::Quality::level(), 4);
}

TEST_F(Settings, TogglesLogTheStoredValueAndFlipIt) {
    open();
    s->soundNext();
    s->soundNext();
    // Each call logs the value it found before flipping it: first 0, then 1, which brings the
    // setting back to 0.
    EXPECT_EQ(engine::Log::countLine("sound pref in fun: 0"), 1);
    EXPECT_EQ(engine::Log::countLine("sound pref in fun: 1"), 1);
    EXPECT_EQ(PrefKeys::sounds.get(), 0);
    s->ShadowNext();
    EXPECT_EQ(PrefKeys::shadows.get(), 1);
    EXPECT_EQ(engine::Quality::level(), 4);
    EXPECT_TRUE(s->ShadowOn->activeSelf());
}

TEST_F(Settings, TheShownGearboxDecidesTheToggle) {
    PrefKeys::transmission.set(2);
    open();
    // The stored value and the look disagree: the look wins.
    s->Manual->setActive(false);
    s->TransmissionControl();
    // With Manual hidden, the toggle goes to manual and writes 2, the value already stored. Manual
    // is then visible, so the next call writes 1 for automatic.
    EXPECT_EQ(PrefKeys::transmission.get(), 2);
    EXPECT_TRUE(s->Manual->activeSelf());
    s->TransmissionControl();
    EXPECT_EQ(PrefKeys::transmission.get(), 1);
    EXPECT_TRUE(s->Automatic->activeSelf());
    EXPECT_TRUE(engine::Log::hasLine("trans pref in fun: 2"));
}

TEST_F(Settings, TheSliderWritesTheTiltSensitivity) {
    open();
    s->tiltslider->setValue(2.0f);
    // Stands for the slider's change event: it copies the current slider value into the
    // preference.
    s->TiltSensitivity();
    EXPECT_EQ(PrefKeys::tiltsens.get(), 2.0f);
}
