#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Sequence.h"

class SoundManager;
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

/// The mode choice: career or free ride, then the next menu behind a loading bar. The level
/// scene reads the class-wide FreeMoode flag.
class ModeSelection final : public engine::Component {
public:
    static void describe(engine::Fields<ModeSelection>& fields);

    /// The free ride is chosen; false at launch, never saved, kept across scene loads.
    static bool FreeMoode;

    void FreeMOde();
    void CareerMode();
    /// Shows the loading overlay and fills the bar; then loads the level map (career, +1) or
    /// the garage (free ride, +2).
    void Play();
    /// Back to the main menu.
    void Back();
    void OpenOtherUrl(std::string url);

    SoundManager* sound = nullptr;
    engine::GameObject* loading = nullptr;
    engine::ui::Image* loadingbar = nullptr;
    /// Optional: names the chosen mode, so the player sees what play will start.
    engine::ui::Text* chosenText = nullptr;

private:
    void onStart() override;
    void showChoice();
    /// One 0.02 s step of the bar; each step starts the next until the bar is full.
    engine::Sequence loadlevel(int index);
};
