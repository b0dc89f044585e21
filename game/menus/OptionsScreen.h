#pragma once

#include <bitset>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Signal.h"
#include "engine/platform/Input.h"

namespace engine::ui {
class Button;
class Slider;
class Text;
}  // namespace engine::ui

/// The Options screen: Controls (rebinding every driving action for keys and gamepad, steering
/// sensitivity, invert tilt), Graphics, Audio, Accessibility and Language, one page each. It is
/// built from the standard widgets below its object when it wakes, hidden until Open(); the
/// main menu and the pause dialog open it. Every change is written to the save data at once and
/// applied at once. A binding button waits for the next key (or pad button) pressed; Esc cancels.
class OptionsScreen final : public engine::Component {
public:
    static void describe(engine::Fields<OptionsScreen>& fields);

    void Open();
    void Close();
    /// Shows page `index`: 0 Controls, 1 Graphics, 2 Audio, 3 Accessibility, 4 Language.
    void ShowPage(int index);
    /// "race/key" or "race/pad": waits for the next key or pad button to bind to the action.
    void Rebind(std::string which);
    /// Every binding back to its default.
    void ResetBindings();
    /// Flips a 0/1 option or steps a list option, by its save key ("opt_vsync").
    void Toggle(std::string key);
    /// "opt_volume_music/+" or "/-": moves the option's slider by one step.
    void Step(std::string which);

    /// Applies the saved graphics options (quality, render scale, fullscreen, vsync) to the
    /// engine: at start-up and whenever one changes.
    static void applyGraphics();
    /// The quality part alone (each scene start: the settings dialog sets its own).
    static void applyQuality();

    [[nodiscard]] bool isOpen() const;
    /// The line under the pages: what the last rebinding did ("H swapped with HORN ...").
    [[nodiscard]] const std::string& status() const;
    /// Whether a binding button is waiting for a key.
    [[nodiscard]] bool listening() const { return !listenAction_.empty(); }

private:
    void onAwake() override;
    void onStart() override;
    void onUpdate() override;
    void build();
    void refresh();
    void setStatus(std::string line);
    void stopListening();
    void enableShortcuts(bool on);  // the page keys 1..5 and BACK's Esc / pad B
    void applyOption(std::string_view key);
    engine::GameObject* page(int index) const;

    engine::GameObject* screen_ = nullptr;  // the full-screen layer, hidden until Open
    std::vector<engine::GameObject*> pages_;
    engine::ui::Text* status_ = nullptr;
    engine::ui::Text* title_ = nullptr;
    std::vector<engine::ui::Text*> tabs_;  // the tab buttons' captions
    std::vector<engine::ui::Button*> tabButtons_;
    engine::ui::Button* back_ = nullptr;
    std::vector<std::pair<std::string, engine::ui::Text*>> captions_;  // "race/key" → its caption
    std::vector<std::pair<std::string, engine::ui::Text*>> toggles_;   // save key → its caption
    std::vector<std::pair<std::string, engine::ui::Slider*>> sliders_;
    std::vector<std::pair<std::string, engine::ui::Text*>> sliderValues_;
    std::vector<engine::Connection> connections_;
    std::string listenAction_;  // "race/key" while waiting for a key
    std::bitset<static_cast<size_t>(engine::Key::Count)> keysBefore_;
    std::bitset<static_cast<size_t>(engine::PadButton::Count)> padsBefore_;
};
