#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Gui.h"
#include "game/saved/SaveFailedNotice.h"
#include "tests/support/TempFolder.h"

// A disk that fills during play and is freed again: the player is told once that progress
// cannot be saved, the frames retry, and once everything kept is written the player is told
// that it is saved again.
TEST(SaveFailedNotice, AFullDiskIsToldOnceAndItsEndOnceAndNothingIsLost) {
    engine::Log::setStdout(false);
    engine::Log::beginCapture();
    test::TempFolder dir;
    engine::Engine e;
    engine::Prefs::open(
        engine::PreferenceStoreDef{.folder = dir.path(), .retryIntervalMs = 0, .maxPageCount = 2});
    auto& notice = engine::GameObject::create("n")->addComponent<SaveFailedNotice>();
    e.runFrames(2);
    EXPECT_FALSE(notice.showing());
    int last = 0;
    for (; last < 2000 && !engine::Prefs::saveFailed(); ++last)
        engine::Prefs::setInt("k" + std::to_string(last), last);
    ASSERT_TRUE(engine::Prefs::saveFailed());
    e.runFrames(1);
    EXPECT_TRUE(notice.showing());
    EXPECT_STREQ(notice.line(), SaveFailedNotice::kStoppedLine);
    e.runSeconds(notice.showSeconds + 0.1f);
    EXPECT_FALSE(notice.showing()) << "told once, then gone, though every frame retries";
    EXPECT_TRUE(engine::Prefs::saveFailed());

    engine::Prefs::store().setPageLimit(0);  // space again
    e.runFrames(1);
    EXPECT_FALSE(engine::Prefs::saveFailed());
    EXPECT_TRUE(notice.showing());
    EXPECT_STREQ(notice.line(), SaveFailedNotice::kResumedLine);
    e.runSeconds(notice.showSeconds + 0.1f);
    EXPECT_FALSE(notice.showing());

    engine::Prefs::open(dir.path());
    EXPECT_EQ(engine::Prefs::getInt("k" + std::to_string(last - 1), -1), last - 1)
        << "the write that failed, kept";
    engine::ui::Gui::clear();
    engine::Prefs::close();
    engine::Log::endCapture();
    engine::Log::setStdout(true);
}
