/*
 * Checks which levels the map shows as open, the dialog for a locked one and the delayed start of
 * the chosen level. The fixture builds ten levels and ten lock icons in scene 3 and lets the
 * component run one frame, in which it reads the unlock flags from the preferences and hides the
 * matching locks.
 */
#include "game/menus/LevelSelectionScript.h"
#include "game/saved/PrefKeys.h"
#include "tests/game/menus/MenuFixture.h"

using menus_test::MenuTest;

namespace {

struct LevelMap : MenuTest {
    LevelSelectionScript* map = nullptr;
    engine::GameObject* locks = nullptr;
    engine::GameObject* dialog = nullptr;

    void open() {
        enterScene(3);
        engine::GameObject* levels = object("Levels");
        locks = object("Locks");
        // Levels count from 1 but children from 0: level k has its lock at index k - 1.
        for (int k = 1; k <= 10; ++k) {
            object("Level" + std::to_string(k), levels);
            object("Lock" + std::to_string(k), locks);
        }
        dialog = object("LockDialog", nullptr, false);
        map = &object("Map")->addComponent<LevelSelectionScript>();
        map->levels = levels;
        map->levelsLock = locks;
        map->lockDialog = dialog;
        map->loading = object("Loading", nullptr, false);
        frames(1);
    }
    // One entry per lock icon, true while the icon is visible.
    std::vector<bool> locked() const {
        std::vector<bool> out;
        for (int i = 0; i < locks->childCount(); ++i) out.push_back(locks->child(i)->activeSelf());
        return out;
    }
};

}  // namespace

TEST_F(LevelMap, AFreshInstallOpensLevelOneOnly) {
    open();
    EXPECT_EQ(PrefKeys::unlocklevelno(1).get(), 1);
    EXPECT_EQ(PrefKeys::levelno.get(), 1);
    std::vector<bool> expected(10, true);
    expected[0] = false;
    EXPECT_EQ(locked(), expected);
}

TEST_F(LevelMap, AfterLevelThreeLevelFourOpensAndOnlyAOneUnlocks) {
    PrefKeys::unlocklevelno(2).set(1);
    PrefKeys::unlocklevelno(3).set(1);
    PrefKeys::unlocklevelno(4).set(1);
    // Only the value 1 opens a level, so the 2 stored here leaves the last lock in place.
    PrefKeys::unlocklevelno(10).set(2);
    PrefKeys::levelno.set(4);
    open();
    EXPECT_EQ(locked(), (std::vector<bool>{false, false, false, false, true, true, true, true, true, true}));
    EXPECT_EQ(PrefKeys::levelno.get(), 4) << "an existing level number is kept";
    EXPECT_TRUE(engine::Prefs::hasKey("unlocklevelno10"));
}

TEST_F(LevelMap, ALockedLevelOpensTheDialogAndChangesNothing) {
    open();
    // The dialog belongs to the map, so closing it leaves the chosen level at 1; the button only
    // shrinks to 0.8 as press feedback.
    map->LockClicked();
    EXPECT_TRUE(dialog->activeSelf());
    engine::GameObject* ok = object("Ok");
    map->LockDialogeOkBtn(ok);
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_EQ(ok->transform().localScale().x, 0.8f);
    EXPECT_EQ(PrefKeys::levelno.get(), 1);
}

TEST_F(LevelMap, StartLoadsTheNextScreenTwoSecondsLaterOnceForTwoPresses) {
    open();
    map->LevelSelect(2);
    EXPECT_EQ(PrefKeys::levelno.get(), 2);
    map->StartClicked(nullptr);
    map->StartClicked(nullptr);
    const int before = loads();
    // Two seconds are 100 frames of 0.02 s: after 99 the map is still in play, and the next frame
    // loads scene 4.
    frames(99);
    EXPECT_EQ(scene(), 3);
    frames(1);
    EXPECT_EQ(scene(), 4);
    EXPECT_EQ(loads(), before + 1) << "the first scheduled load wins; the second dies with the scene";
}
