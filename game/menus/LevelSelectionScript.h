#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Sequence.h"

class SoundManager;
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

/// The career's level map: one button per level, lock overlays over the levels not yet
/// unlocked, the chosen level stored under "levelno", and the next scene after a loading overlay.
class LevelSelectionScript final : public engine::Component {
public:
    static void describe(engine::Fields<LevelSelectionScript>& fields);

    /// Level 1 unlocked; then each overlay shown when its level's unlock key is not 1.
    void SetLock();
    /// Records the level (1-based) the player picked; bound to each level button.
    void LevelSelect(int levelnum);
    void LockClicked();
    void LockDialogeOkBtn(engine::GameObject* obj);
    /// Shows the loading overlay and loads the next scene 2 s later.
    void StartClicked(engine::GameObject* obj);
    void loadDelayLevel();
    void BackClicked(engine::GameObject* obj);
    void ButtonReleased(engine::GameObject* obj);
    void OpenOtherUrl(std::string url);
    /// Offered to the scene, but grants nothing: waits 0.1 s and ends; no level unlocks.
    void WatchVideoToUnlock(int levelnum);

    engine::GameObject* levels = nullptr;
    engine::GameObject* levelsLock = nullptr;
    SoundManager* sound = nullptr;
    engine::GameObject* lockDialog = nullptr;
    engine::GameObject* loading = nullptr;
    engine::GameObject* videoWarningText = nullptr;
    /// Optional: names the chosen level, so the player sees what start will play.
    engine::ui::Text* chosenText = nullptr;
    /// Optional: where the focus ring moves once a level is chosen with the keys or a pad.
    engine::ui::Button* startButton = nullptr;

private:
    void onStart() override;
    void showChoice();
    void focusStart();
    engine::Sequence waitForVideo();
    void DisableText();
};
