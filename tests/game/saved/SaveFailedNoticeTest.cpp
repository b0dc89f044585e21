#include "game/saved/SaveFailedNotice.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Gui.h"
#include "tests/support/TempFolder.h"

TEST(SaveFailedNotice, AFullDiskIsToldOnceForAFewSeconds) {
    engine::Log::setStdout(false);
    engine::Log::beginCapture();
    test::TempFolder dir;
    engine::PreferenceStoreDef def;
    def.folder = dir.path();
    def.maxPageCount = 2;  // writes fail as on a full disk
    engine::Engine e;
    engine::Prefs::open(def);
    auto& notice = engine::GameObject::create("n")->addComponent<SaveFailedNotice>();
    e.runFrames(2);
    EXPECT_FALSE(notice.showing());
    for (int i = 0; i < 2000 && !engine::Prefs::saveFailed(); ++i) engine::Prefs::setInt("k" + std::to_string(i), i);
    ASSERT_TRUE(engine::Prefs::saveFailed());
    e.runFrames(1);
    EXPECT_TRUE(notice.showing());
    e.runSeconds(notice.showSeconds + 0.1f);
    EXPECT_FALSE(notice.showing()) << "told once, then gone";
    engine::ui::Gui::clear();
    engine::Prefs::close();
    engine::Log::endCapture();
    engine::Log::setStdout(true);
}
