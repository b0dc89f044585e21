#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

class SoundManager;
namespace engine::ui {
class Slider;
}

/// The settings dialog: sound effects, music, gearbox and shadow toggles and the tilt slider.
/// The only place that writes the settings' defaults, when it first starts.
class GameSettings final : public engine::Component {
public:
    static void describe(engine::Fields<GameSettings>& fields);

    void soundNext();
    void MusicNext();
    /// Writes the slider's value under "tiltsens" (bound to the slider's value change).
    void TiltSensitivity();
    /// The shown look decides: Manual shown → automatic, else manual.
    void TransmissionControl();
    void ShadowNext();

    SoundManager* sound = nullptr;
    engine::GameObject* soundActive = nullptr;
    engine::GameObject* soundInActive = nullptr;
    engine::GameObject* musicActive = nullptr;
    engine::GameObject* musicInActive = nullptr;
    engine::ui::Slider* tiltslider = nullptr;
    engine::GameObject* Manual = nullptr;
    engine::GameObject* Automatic = nullptr;
    engine::GameObject* ShadowOn = nullptr;
    engine::GameObject* ShadowOff = nullptr;

private:
    void onStart() override;
    void SetDefaultPrefs();
    void showSound(bool on);
    void showMusic(bool on);
    void showShadows(bool on);
    void showGearbox(bool automatic);
};
