/*
 * Handles the main menu's buttons and its back key. The button handlers are registered by name in
 * describe; they give press feedback through MenuPress, then load a scene, open a web link or
 * switch a dialog. Link addresses and ads come from the single AdsManager, which must exist before
 * the menu starts because its pointer is used directly.
 */
#include "game/menus/MainMenuScipt.h"

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/sdk/WebLinks.h"
#include "game/menus/MenuPress.h"
#include "game/menus/SoundManager.h"
#include "game/services/AdsManager.h"

namespace {
// Both scales are absolute, so repeated presses don't add up: an object goes to 0.7, and its
// release sets 0.8 whatever scale it had before.
constexpr float kPressedScale = 0.7f;
constexpr float kRestingScale = 0.8f;
// ModeSelection steps from its own build index: from 2 its Back loads 1 and its Play loads 3 or 4.
// Moving the scene therefore means moving its neighbours too.
constexpr int kModeSelectionScene = 2;
}  // namespace

// The strings keep the odd spellings of the members. They are the names the fields and handlers go
// by, so they must stay as whatever is bound to them expects.
void MainMenuScipt::describe(engine::Fields<MainMenuScipt>& f) {
    f.field("sound", &MainMenuScipt::sound)
        .field("exitDialogue", &MainMenuScipt::exitDialogue)
        .field("SettingDialoge", &MainMenuScipt::SettingDialoge)
        .call("buttonUnPress", &MainMenuScipt::buttonUnPress)
        .call("PlayClicked", &MainMenuScipt::PlayClicked)
        .call("MoreApps", &MainMenuScipt::MoreApps)
        .call("feedBack", &MainMenuScipt::feedBack)
        .call("openPrivacy", &MainMenuScipt::openPrivacy)
        .call("OpenOtherUrl", &MainMenuScipt::OpenOtherUrl)
        .call("exitButton", &MainMenuScipt::exitButton)
        .call("yesButton", &MainMenuScipt::yesButton)
        .call("noButton", &MainMenuScipt::noButton)
        .call("SettngBtn", &MainMenuScipt::SettngBtn)
        .call("SettingDialoge_Cancle", &MainMenuScipt::SettingDialoge_Cancle);
}

void MainMenuScipt::onStart() { AdsManager::instance()->ShowBanner(); }

void MainMenuScipt::onUpdate() {
    // The back key flips the exit dialog without an interstitial (only exitButton shows one).
    if (engine::Input::backPressed() && exitDialogue) exitDialogue->setActive(!exitDialogue->activeSelf());
}

void MainMenuScipt::buttonUnPress(engine::GameObject* obj) { MenuPress::scale(obj, kRestingScale); }

void MainMenuScipt::PlayClicked(engine::GameObject* obj) {
    MenuPress::scale(obj, kPressedScale);
    MenuPress::click(sound);
    engine::SceneManager::loadScene(kModeSelectionScene);
}

void MainMenuScipt::MoreApps(engine::GameObject* obj) {
    MenuPress::scale(obj, kPressedScale);
    MenuPress::click(sound);
    engine::sdk::WebLinks::open(AdsManager::instance()->moreAppsLink);
}

void MainMenuScipt::feedBack(engine::GameObject* obj) {
    MenuPress::scale(obj, kPressedScale);
    MenuPress::click(sound);
    engine::sdk::WebLinks::open(AdsManager::instance()->rateUsLink);
}

void MainMenuScipt::openPrivacy() { engine::sdk::WebLinks::open(AdsManager::instance()->PrivacyPolicyURL); }

void MainMenuScipt::OpenOtherUrl(std::string url) {
    MenuPress::click(sound);
    engine::sdk::WebLinks::open(url);
}

// The dialog goes up before the ad is asked for, so it is there whether or not an ad appears.
void MainMenuScipt::exitButton() {
    MenuPress::show(exitDialogue, true);
    AdsManager::instance()->ShowInterstitial();
}

void MainMenuScipt::yesButton() { engine::Engine::current().requestQuit(0); }

void MainMenuScipt::noButton() { MenuPress::show(exitDialogue, false); }

void MainMenuScipt::SettngBtn() {
    MenuPress::click(sound);
    MenuPress::show(SettingDialoge, true);
}

void MainMenuScipt::SettingDialoge_Cancle() {
    MenuPress::click(sound);
    MenuPress::show(SettingDialoge, false);
}
