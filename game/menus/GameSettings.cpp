/*
 * Keeps the settings dialog, the saved preferences and the running sound and render state in step.
 * On start it fills in missing keys, then passes the saved values to the show helpers, which flip
 * a pair of objects and, for sound, music and shadows, also apply the setting. The sound, music
 * and shadow handlers read the saved value, call the same helper with the opposite state and store
 * the new value. The gearbox handler goes by the object on screen instead.
 */
#include "game/menus/GameSettings.h"

#include "engine/core/Log.h"
#include "engine/render/Quality.h"
#include "engine/ui/Slider.h"
#include "game/menus/MenuPress.h"
#include "game/menus/SoundManager.h"
#include "game/saved/PrefKeys.h"

namespace {
// Render quality presets: 4 casts shadows, 3 does not.
constexpr int kShadowsOnQuality = 4;
constexpr int kShadowsOffQuality = 3;
}  // namespace

void GameSettings::describe(engine::Fields<GameSettings>& f) {
    f.field("sound", &GameSettings::sound)
        .field("soundActive", &GameSettings::soundActive)
        .field("soundInActive", &GameSettings::soundInActive)
        .field("musicActive", &GameSettings::musicActive)
        .field("musicInActive", &GameSettings::musicInActive)
        .field("tiltslider", &GameSettings::tiltslider)
        .field("Manual", &GameSettings::Manual)
        .field("Automatic", &GameSettings::Automatic)
        .field("ShadowOn", &GameSettings::ShadowOn)
        .field("ShadowOff", &GameSettings::ShadowOff)
        .call("soundNext", &GameSettings::soundNext)
        .call("MusicNext", &GameSettings::MusicNext)
        .call("TiltSensitivity", &GameSettings::TiltSensitivity)
        .call("TransmissionControl", &GameSettings::TransmissionControl)
        .call("ShadowNext", &GameSettings::ShadowNext);
}

void GameSettings::SetDefaultPrefs() {
    engine::Prefs::Transaction defaults;  // one write for all of them
    // For sounds and music a stored 1 selects the inactive look and other values the active one,
    // so the default 0 starts both as active.
    if (!PrefKeys::sounds.exists()) PrefKeys::sounds.set(0);
    if (!PrefKeys::music.exists()) PrefKeys::music.set(0);
    if (!PrefKeys::tiltsens.exists()) PrefKeys::tiltsens.set(1.0f);
    if (!PrefKeys::transmission.exists()) PrefKeys::transmission.set(1);
    if (!PrefKeys::shadows.exists()) {
        PrefKeys::shadows.set(0);
        // A negative opt_quality means no preset was picked in Options; only then may the shadow
        // default touch the render quality.
        if (PrefKeys::opt_quality.value() < 0) engine::Quality::set(kShadowsOffQuality);
    }
}

void GameSettings::onStart() {
    SetDefaultPrefs();
    showSound(PrefKeys::sounds.get() != 1);
    showMusic(PrefKeys::music.get() != 1);
    // Shadows are stored the other way round from sounds and music: here 1 is on.
    showShadows(PrefKeys::shadows.get() == 1);
    if (tiltslider) tiltslider->setValue(PrefKeys::tiltsens.get());
    showGearbox(PrefKeys::transmission.get() == 1);
}

void GameSettings::showSound(bool on) {
    MenuPress::show(soundActive, on);
    MenuPress::show(soundInActive, !on);
    if (sound) sound->PauseSound(on);
}

void GameSettings::showMusic(bool on) {
    MenuPress::show(musicActive, on);
    MenuPress::show(musicInActive, !on);
    if (sound) sound->PauseMusic(on);
}

void GameSettings::showShadows(bool on) {
    MenuPress::show(ShadowOn, on);
    MenuPress::show(ShadowOff, !on);
    // A preset chosen in Options stands until the switch itself is pressed.
    if (PrefKeys::opt_quality.value() < 0) engine::Quality::set(on ? kShadowsOnQuality : kShadowsOffQuality);
}

void GameSettings::showGearbox(bool automatic) {
    MenuPress::show(Automatic, automatic);
    MenuPress::show(Manual, !automatic);
}

void GameSettings::soundNext() {
    const int now = PrefKeys::sounds.get();
    // The value logged is the one before the press. With 1 stored, the press shows the active look
    // and saves 0; with 0 stored, it shows the inactive look and saves 1.
    engine::Log::write("sound pref in fun: " + std::to_string(now));
    showSound(now == 1);
    PrefKeys::sounds.set(now == 1 ? 0 : 1);
}

void GameSettings::MusicNext() {
    const int now = PrefKeys::music.get();
    engine::Log::write("music pref in fun: " + std::to_string(now));
    showMusic(now == 1);
    PrefKeys::music.set(now == 1 ? 0 : 1);
}

void GameSettings::TiltSensitivity() {
    if (tiltslider) PrefKeys::tiltsens.set(tiltslider->value());
}

void GameSettings::TransmissionControl() {
    engine::Log::write("trans pref in fun: " + std::to_string(PrefKeys::transmission.get()));
    // Without a Manual object this is false, so the press selects manual and stores 2, the value
    // for which VehicleStandardInput doubles the tilt steering.
    const bool toAutomatic = Manual && Manual->activeSelf();
    showGearbox(toAutomatic);
    PrefKeys::transmission.set(toAutomatic ? 1 : 2);
}

void GameSettings::ShadowNext() {
    const int now = PrefKeys::shadows.get();
    engine::Log::write("shadows pref in fun: " + std::to_string(now));
    // Has to come before showShadows, which changes the render quality only while opt_quality is
    // negative. In the other order a preset of 2, say, would still block the change on this press.
    if (PrefKeys::opt_quality.exists()) PrefKeys::opt_quality.set(-1);  // the switch decides again
    showShadows(now != 1);
    PrefKeys::shadows.set(now == 1 ? 0 : 1);
}
