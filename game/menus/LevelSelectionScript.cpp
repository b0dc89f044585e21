/*
 * Runs the level choice screen, where picking a level and starting it are separate steps.
 * LevelSelect only saves the number under levelno and refreshes the prompt; StartClicked shows the
 * loading panel and schedules loadDelayLevel, which loads the next scene by index. The choice is
 * left in the saved keys, not handed to that scene directly. On start, the locks and the default
 * choice are written before the prompt reads them.
 */
#include "game/menus/LevelSelectionScript.h"

#include "engine/core/Engine.h"
#include "engine/sdk/WebLinks.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/menus/MenuPress.h"
#include "game/menus/SoundManager.h"
#include "game/saved/PrefKeys.h"
#include "game/services/AdsManager.h"

void LevelSelectionScript::describe(engine::Fields<LevelSelectionScript>& f) {
    f.field("levels", &LevelSelectionScript::levels)
        .field("levelsLock", &LevelSelectionScript::levelsLock)
        .field("sound", &LevelSelectionScript::sound)
        .field("lockDialog", &LevelSelectionScript::lockDialog)
        .field("loading", &LevelSelectionScript::loading)
        .field("videoWarningText", &LevelSelectionScript::videoWarningText)
        .field("chosenText", &LevelSelectionScript::chosenText)
        .field("startButton", &LevelSelectionScript::startButton)
        .call("SetLock", &LevelSelectionScript::SetLock)
        .call("LevelSelect", &LevelSelectionScript::LevelSelect)
        .call("LockClicked", &LevelSelectionScript::LockClicked)
        .call("LockDialogeOkBtn", &LevelSelectionScript::LockDialogeOkBtn)
        .call("StartClicked", &LevelSelectionScript::StartClicked)
        .call("loadDelayLevel", &LevelSelectionScript::loadDelayLevel)
        .call("BackClicked", &LevelSelectionScript::BackClicked)
        .call("ButtonReleased", &LevelSelectionScript::ButtonReleased)
        .call("OpenOtherUrl", &LevelSelectionScript::OpenOtherUrl)
        .call("WatchVideoToUnlock", &LevelSelectionScript::WatchVideoToUnlock);
}

void LevelSelectionScript::onStart() {
    {
        // The inner block ends the transaction before the prompt is shown and the interstitial is
        // requested.
        engine::Prefs::Transaction defaults;  // level 1's unlock and the first choice, in one write
        SetLock();
        // Written only when missing, so a returning player finds the last chosen level still
        // selected.
        if (!PrefKeys::levelno.exists()) PrefKeys::levelno.set(1);
    }
    showChoice();
    AdsManager::instance()->ShowInterstitial();
}

void LevelSelectionScript::showChoice() {
    // With levelno at 3 the English prompt reads "LEVEL 3 chosen: press START".
    if (chosenText)
        chosenText->setFormatted("LEVEL {0} chosen: press START", {std::to_string(PrefKeys::levelno.get())});
}

// Level 1 is unlocked before the null check, so it is open even on a screen without the two
// holders. Levels count from 1 and children from 0, so level 4 uses child 3 of levelsLock; its
// overlay is shown unless the saved unlock value is 1.
void LevelSelectionScript::SetLock() {
    PrefKeys::unlocklevelno(1).set(1);
    if (!levels || !levelsLock) return;
    for (int k = 1; k <= levels->childCount(); ++k) {
        // A lock holder with fewer children than levels is a designer's slip: those levels
        // simply show no overlay.
        if (engine::GameObject* overlay = levelsLock->child(k - 1))
            overlay->setActive(PrefKeys::unlocklevelno(k).get() != 1);
    }
}

void LevelSelectionScript::LevelSelect(int levelnum) {
    MenuPress::click(sound);
    // Must be saved before showChoice, which reads the number back from the key.
    PrefKeys::levelno.set(levelnum);
    showChoice();
    focusStart();
}

void LevelSelectionScript::focusStart() {
    // A level chosen with the ring showing (keys or a pad): the ring moves on to START, so the
    // next Enter starts the level instead of choosing it again. A tap leaves the ring hidden.
    auto* ui = engine::ui::UiSystem::current();
    if (ui && startButton && ui->focus().visible()) ui->focus().focus(startButton);
}

void LevelSelectionScript::LockClicked() {
    MenuPress::click(sound);
    MenuPress::show(lockDialog, true);
}

void LevelSelectionScript::LockDialogeOkBtn(engine::GameObject* obj) {
    MenuPress::click(sound);
    // The pressed button stays at 0.8 scale until ButtonReleased sets it to 1.0.
    MenuPress::scale(obj, 0.8f);
    MenuPress::show(lockDialog, false);
}

void LevelSelectionScript::StartClicked(engine::GameObject* obj) {
    MenuPress::click(sound);
    MenuPress::show(loading, true);
    MenuPress::scale(obj, 0.8f);
    AdsManager::instance()->Show_mRecBanner();
    // The two seconds leave the loading panel and the banner on screen before the scene changes.
    // The method is named by a string that describe also registers, so rename both together.
    invoke("loadDelayLevel", 2.0f);
}

void LevelSelectionScript::loadDelayLevel() {
    // Depends on the scene order: the level scene has to come directly after this one, and the
    // scene BackClicked returns to directly before it. From index 2, START loads 3 and back loads
    // 1.
    engine::SceneManager::loadScene(engine::SceneManager::activeSceneIndex() + 1);
}

void LevelSelectionScript::BackClicked(engine::GameObject* obj) {
    MenuPress::click(sound);
    MenuPress::scale(obj, 0.8f);
    engine::SceneManager::loadScene(engine::SceneManager::activeSceneIndex() - 1);
}

void LevelSelectionScript::ButtonReleased(engine::GameObject* obj) { MenuPress::scale(obj, 1.0f); }

void LevelSelectionScript::OpenOtherUrl(std::string url) {
    MenuPress::click(sound);
    engine::sdk::WebLinks::open(url);
}

void LevelSelectionScript::WatchVideoToUnlock(int /*levelnum*/) { startSequence(waitForVideo()); }

engine::Sequence LevelSelectionScript::waitForVideo() { co_await engine::waitSeconds(0.1f); }

void LevelSelectionScript::DisableText() { MenuPress::show(videoWarningText, false); }
