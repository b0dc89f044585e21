/*
 * Lets the player pick career or free ride, then fills a loading bar step by step before changing
 * scene. The choice sits in a static flag, so it outlives this component, and onStart shows the
 * last one made. Play turns the flag into a build-index offset and hands it to the loadlevel
 * chain.
 */
#include "game/menus/ModeSelection.h"

#include "engine/core/Engine.h"
#include "engine/sdk/WebLinks.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/MenuPress.h"
#include "game/menus/SoundManager.h"
#include "game/services/AdsManager.h"

bool ModeSelection::FreeMoode = false;

void ModeSelection::describe(engine::Fields<ModeSelection>& f) {
    f.field("sound", &ModeSelection::sound)
        .field("loading", &ModeSelection::loading)
        .field("loadingbar", &ModeSelection::loadingbar)
        .field("chosenText", &ModeSelection::chosenText)
        .call("FreeMOde", &ModeSelection::FreeMOde)
        .call("CareerMode", &ModeSelection::CareerMode)
        .call("Play", &ModeSelection::Play)
        .call("Back", &ModeSelection::Back)
        .call("OpenOtherUrl", &ModeSelection::OpenOtherUrl);
}

void ModeSelection::onStart() { showChoice(); }

void ModeSelection::showChoice() {
    if (chosenText)
        chosenText->setText(FreeMoode ? "FREE RIDE chosen: press PLAY" : "CAREER chosen: press PLAY");
}

void ModeSelection::FreeMOde() {
    MenuPress::click(sound);
    FreeMoode = true;
    showChoice();
}

void ModeSelection::CareerMode() {
    MenuPress::click(sound);
    FreeMoode = false;
    showChoice();
}

void ModeSelection::Play() {
    MenuPress::click(sound);
    MenuPress::show(loading, true);
    AdsManager::instance()->Show_mRecBanner();
    // The offset is fixed at the press: choosing another mode while the bar fills changes the flag
    // but not the scene this chain will load.
    startSequence(loadlevel(FreeMoode ? 2 : 1));
}

void ModeSelection::Back() {
    MenuPress::click(sound);
    engine::SceneManager::loadScene(engine::SceneManager::activeSceneIndex() - 1);
}

void ModeSelection::OpenOtherUrl(std::string url) {
    MenuPress::click(sound);
    engine::sdk::WebLinks::open(url);
}

engine::Sequence ModeSelection::loadlevel(int index) {
    // From an empty bar this takes about 100 steps, so at least 2 s. A second press adds a second
    // chain, and the bar then fills about twice as fast.
    co_await engine::waitSeconds(0.02f);
    // Without a bar there is nothing to fill: go on at once rather than hang on the overlay.
    const float fill = loadingbar ? loadingbar->fillAmount() : 1.0f;
    // The exact comparison works because the setter clamps: 0.995 + 0.01 is stored as 1.0, not
    // 1.005.
    if (fill != 1.0f) {
        loadingbar->setFillAmount(fill + 0.01f);  // stored clamped to 0..1
        startSequence(loadlevel(index));
        co_return;
    }
    // The first chain to find the bar full ends every chain, so two presses load once.
    stopAllSequences();
    AdsManager::instance()->Hide_mRecBanner();
    engine::SceneManager::loadScene(engine::SceneManager::activeSceneIndex() + index);
}
