#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/traffic/checkSignalForPlayer.h"
#include "tests/game/support/GameFixture.h"
#include "tests/game/traffic/SignalFixture.h"

namespace {

using trafficfixture::Intersection;

/// A bus's road-ahead watcher driven along +z by code, towards the stop line of arm 0 at z = 50.
class RedLight : public gametest::GameFixture {
protected:
    RedLight() {
        engine.addSubsystem(std::make_unique<engine::PhysicsWorld>());
        // Long delays: the lamps only change when a test sets them.
        line = chowk.stopLine(0, {0, 1, 50});
        watcher = make("bus front");
        watcher->transform().setPosition({0, 1, 0});
        signal = &watcher->addComponent<checkSignalForPlayer>();
        signal->distance = 20.0f;
        signal->distance1 = 5.0f;
    }

    void setLamp(int lamp) {
        for (int l = 0; l < 3; ++l) chowk.arm(0)->child(l)->setActive(l == lamp);
    }

    /// Moves the watcher 0.5 m a frame until it is at `z`; `onFrame` may change the lamps.
    template <class F>
    void driveTo(float z, F onFrame) {
        while (watcher->transform().position().z < z) {
            watcher->transform().translate({0, 0, 0.5f}, engine::Space::World);
            onFrame();
            engine.runFrames(1);
        }
    }
    void driveTo(float z) {
        driveTo(z, [] {});
    }

    /// The captured lines other than the empty-road line.
    static std::vector<std::string> findings() {
        std::vector<std::string> out;
        for (const std::string& l : engine::Log::captured())
            if (l == "stop now" || l == "ruk jao" || l == "ready to go" || l == "gooooooooo" ||
                l == "gameover" || l == "gameover not")
                out.push_back(l);
        return out;
    }

    Intersection chowk{4, 4, 1000.0f, 1000.0f, 1000.0f};
    engine::GameObject* line = nullptr;
    engine::GameObject* watcher = nullptr;
    checkSignalForPlayer* signal = nullptr;
};

TEST_F(RedLight, EmptyRoadLogsTheClearLineOncePerRay) {
    line->setActive(false);
    engine.runFrames(1);
    engine::Log::beginCapture();
    engine.runFrames(3);
    EXPECT_EQ(engine::Log::countLine("chalta reh"), 6);
    EXPECT_EQ(engine::Log::captured().size(), 6u);
}

TEST_F(RedLight, RedApproachAndCrossingAreReportedOnceEach) {
    engine.runFrames(1);  // phase 1: arm 0 green, set red by hand below
    setLamp(0);
    engine::Log::beginCapture();
    driveTo(80.0f);
    EXPECT_EQ(findings(), (std::vector<std::string>{"stop now", "ruk jao", "gameover"}));
    EXPECT_FALSE(signal->detctSignal);
    EXPECT_FALSE(signal->detctSignal1);
}

TEST_F(RedLight, YellowApproachThenGreenCrossing) {
    engine.runFrames(1);
    setLamp(1);
    engine::Log::beginCapture();
    driveTo(80.0f, [&] {
        if (signal->detctSignal) setLamp(2);
    });
    EXPECT_EQ(findings(), (std::vector<std::string>{"stop now", "ready to go", "gameover not"}));
}

TEST_F(RedLight, SecondLineRightBehindTheFirstIsNotReported) {
    engine.runFrames(1);
    setLamp(0);
    chowk.stopLine(0, {0, 1, 51});
    engine::Log::beginCapture();
    driveTo(80.0f);
    EXPECT_EQ(findings(), (std::vector<std::string>{"stop now", "ruk jao", "gameover"}));
}

// Crossing a junction, the rays sweep over the stop line of another arm (a turn, the next line
// close ahead) while the approach ray has not yet seen the road clear: that is still the same
// approach, so the red just run is judged once, not a second time on the other arm's line.
TEST_F(RedLight, AnotherLineBeforeTheRoadIsClearIsNoSecondCrossing) {
    engine.runFrames(1);
    setLamp(0);
    chowk.stopLine(1, {0, 1, 62});  // arm 1 is red in phase 1
    engine::Log::beginCapture();
    driveTo(90.0f);
    EXPECT_EQ(findings(), (std::vector<std::string>{"stop now", "ruk jao", "gameover"}));
    EXPECT_FALSE(signal->detctSignal1);
}

TEST_F(RedLight, TheLevelGoesOnAfterRunningARed) {
    engine.runFrames(1);
    setLamp(0);
    driveTo(80.0f);
    EXPECT_FALSE(Constants::gameOver);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
