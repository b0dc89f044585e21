#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

class SoundManager;

/// The main menu: play, settings, web links and the exit dialog. The back key flips the exit
/// dialog; its yes button quits.
class MainMenuScipt final : public engine::Component {
public:
    static void describe(engine::Fields<MainMenuScipt>& fields);

    /// Release of the menu's buttons: back to their resting scale, 0.8.
    void buttonUnPress(engine::GameObject* obj);
    /// Loads the mode selection (build index 2).
    void PlayClicked(engine::GameObject* obj);
    void MoreApps(engine::GameObject* obj);
    void feedBack(engine::GameObject* obj);
    void openPrivacy();
    void OpenOtherUrl(std::string url);
    /// Shows the exit dialog and asks for an interstitial.
    void exitButton();
    /// Quits the game.
    void yesButton();
    void noButton();
    void SettngBtn();
    void SettingDialoge_Cancle();

    SoundManager* sound = nullptr;
    engine::GameObject* exitDialogue = nullptr;
    engine::GameObject* SettingDialoge = nullptr;

private:
    void onStart() override;
    void onUpdate() override;
};
