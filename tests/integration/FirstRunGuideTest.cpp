#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/driving/FirstRunGuide.h"
#include "game/mission/BusWorking.h"
#include "game/mission/GameCompleteScript.h"
#include "game/saved/PrefKeys.h"
#include "tests/integration/ControlsLevel.h"

namespace {

struct Guide : test::ControlsLevel {
    [[nodiscard]] FirstRunGuide& guide() const { return *hud("Main/Guide")->getComponent<FirstRunGuide>(); }
    /// The hint the player reads, or "" while none is up.
    [[nodiscard]] std::string hintShown() const {
        return hud("Main/Guide/Box")->activeInHierarchy() ? shown("Main/Guide/Box/Hint") : std::string();
    }
    /// Confirms the objective and picks the steering buttons, with the keys.
    void startDriving() {
        engine.runFrames(1);
        key(SDLK_RETURN);
        key(SDLK_3);
    }
    /// Runs frames until `done` holds, at most `seconds`.
    template <class Fn>
    bool runUntil(float seconds, Fn done) {
        for (int i = 0; i < static_cast<int>(seconds / engine::Time::kFixedDeltaTime); ++i) {
            if (done()) return true;
            engine.runFrames(1);
        }
        return done();
    }
};

}  // namespace

// The first time level 1 is played each hint comes up in turn and goes when the player does what
// it says, with the keys: GO held, a steering key, the bus into the stop's zone, DOOR pressed.
// The next time the level is played there is no guide.
TEST_F(Guide, ShowsOnceAndEachHintGoesByDoingIt) {
    ASSERT_TRUE(load());
    engine.runFrames(1);
    EXPECT_EQ(hintShown(), "") << "nothing before a scheme is chosen";
    startDriving();
    EXPECT_EQ(hintShown(), FirstRunGuide::kGoHint);
    engine.runSeconds(1.0f);
    EXPECT_EQ(hintShown(), FirstRunGuide::kGoHint) << "a hint waits for the player";

    keyDown(SDLK_UP);
    engine.runFrames(1);
    EXPECT_EQ(hintShown(), FirstRunGuide::kButtonsHint) << "the chosen scheme's steering";
    keyDown(SDLK_RIGHT);
    engine.runFrames(1);
    keyUp(SDLK_RIGHT);
    EXPECT_EQ(hintShown(), FirstRunGuide::kStopHint);

    // GO held on to the first stop: in its zone the door hint comes up.
    auto* work = bus->getComponent<BusWorking>();
    ASSERT_TRUE(runUntil(60.0f, [&] { return hintShown() != FirstRunGuide::kStopHint; }));
    EXPECT_NE(work->parkingobj, nullptr);
    EXPECT_EQ(hintShown(), FirstRunGuide::kDoorHint);
    keyUp(SDLK_UP);
    EXPECT_EQ(PrefKeys::opt_guide_done.get(), 0) << "not done before its last hint";
    key(SDLK_f);
    EXPECT_EQ(hintShown(), "");
    EXPECT_EQ(guide().step(), FirstRunGuide::Step::Done);
    EXPECT_EQ(PrefKeys::opt_guide_done.get(), 1);

    // Level 1 again: the guide has been shown.
    ASSERT_TRUE(engine.loadSceneNow(0));
    startDriving();
    engine.runSeconds(1.0f);
    EXPECT_EQ(hintShown(), "");
    EXPECT_EQ(guide().step(), FirstRunGuide::Step::Done);
}

// The Skip key puts the guide away for good; the hints follow the language too.
TEST_F(Guide, SkipPutsItAwayForGood) {
    PrefKeys::opt_language.set(1);
    ASSERT_TRUE(load());
    startDriving();
    EXPECT_EQ(hintShown(), "Halte LOS gedrückt, um zu fahren");
    EXPECT_EQ(shown("Main/Guide/Skip/Caption"), "ANLEITUNG ÜBERSPRINGEN (Z)");
    key(SDLK_z);
    EXPECT_EQ(hintShown(), "");
    EXPECT_FALSE(hud("Main/Guide/Skip")->activeInHierarchy());
    EXPECT_EQ(PrefKeys::opt_guide_done.get(), 1);
    ASSERT_TRUE(engine.loadSceneNow(0));
    startDriving();
    EXPECT_EQ(hintShown(), "");
}

// Assisted steering steers for the player: its hint is left out. A level played after the
// guide's level ended without finishing it shows none either.
TEST_F(Guide, WithAssistedSteeringTheSteeringHintIsLeftOut) {
    PrefKeys::opt_assist_steer.set(1);
    ASSERT_TRUE(load());
    startDriving();
    keyDown(SDLK_UP);
    engine.runFrames(1);
    EXPECT_EQ(hintShown(), FirstRunGuide::kStopHint);
    keyUp(SDLK_UP);
    GameCompleteScript::levelEnded.raise();
    EXPECT_EQ(PrefKeys::opt_guide_done.get(), 1) << "the level it was shown in ended";
}
