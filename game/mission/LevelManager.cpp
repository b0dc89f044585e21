/*
 * Picks the level to play and prepares the scene for it in two steps. onAwake settles LevelNumber
 * from the test override or the saved value and replaces a career number that is out of range;
 * onStart then resets the shared counters, fills in the cash and the dialog, and switches on one
 * level container. The statics are read by other components, such as VehicleManager, which derives
 * the start mark from LevelNumber, so the number has to be settled before their start steps use
 * it.
 */
#include "game/mission/LevelManager.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/menus/ModeSelection.h"
#include "game/saved/PrefKeys.h"

int LevelManager::LevelNumber = 0;
int LevelManager::passenger = 0;
engine::GameObject* LevelManager::lastparking = nullptr;
int LevelManager::TotalsParking = 0;

void LevelManager::describe(engine::Fields<LevelManager>& fields) {
    fields.field("objectivedialoge", &LevelManager::objectivedialoge)
        .field("cashtext", &LevelManager::cashtext)
        .field("Testing", &LevelManager::Testing)
        .field("testLevelNum", &LevelManager::testLevelNum);
}

// The smaller count wins: a scene with 6 containers accepts levels 1 to 6 although kCareerLevels
// is 10. With no containers the limit is 0, so onAwake turns any career number into 1.
int LevelManager::levelLimit() const { return std::min(kCareerLevels, gameObject().childCount()); }

void LevelManager::onAwake() {
    if (Testing) {
        // The override is saved as well, so the stored level is changed for later runs too. It
        // passes through the same range check as a saved number.
        PrefKeys::levelno.set(testLevelNum);
        LevelNumber = testLevelNum;
    } else {
        LevelNumber = PrefKeys::levelno.get();
    }
    // A damaged or hand-edited save must never pick a level container that does not exist: the
    // career goes on from level 1, and the store is corrected so completion advances from there.
    if (!ModeSelection::FreeMoode && (LevelNumber < 1 || LevelNumber > levelLimit())) {
        engine::log("levelno " + std::to_string(LevelNumber) + " is not a career level (1 to " +
                    std::to_string(levelLimit()) + "): playing level 1");
        LevelNumber = 1;
        PrefKeys::levelno.set(1);
    }
}

// Any step down the dialog may be missing, and each gap gives null, so callers test the result
// before they write to it.
engine::ui::Text* LevelManager::objectiveText(int index) const {
    engine::GameObject* box = objectivedialoge ? objectivedialoge->child(0) : nullptr;
    engine::GameObject* line = box ? box->child(index) : nullptr;
    return line ? line->getComponent<engine::ui::Text>() : nullptr;
}

std::string LevelManager::title() {
    return ModeSelection::FreeMoode ? std::string("Free ride") : "Level " + std::to_string(LevelNumber);
}

void LevelManager::showTitle() const {
    if (engine::ui::Text* text = objectiveText(0)) {
        if (ModeSelection::FreeMoode)
            text->setText("Free ride");
        else
            text->setFormatted("Level {0}", {std::to_string(LevelNumber)});
    }
}

void LevelManager::onStart() {
    // Statics outlive a scene, so values from an earlier level are cleared here.
    lastparking = nullptr;
    passenger = 0;
    if (cashtext) cashtext->setText(std::to_string(PrefKeys::cash.get()));
    if (objectivedialoge) objectivedialoge->setActive(true);
    showTitle();

    if (ModeSelection::FreeMoode) {
        if (engine::ui::Text* text = objectiveText(1))
            text->setText("Enjoy the free ride and improve your driving skills.");
        // The free ride leaves before any level container is switched on, and TotalsParking keeps
        // the value it had.
        return;
    }
    // Levels count from 1 and children from 0: level 3 is child 2.
    if (engine::GameObject* level = gameObject().child(LevelNumber - 1))
        level->setActive(true);
    else
        engine::log("LevelManager: no container for level " + std::to_string(LevelNumber));
    TotalsParking = 2;
}
