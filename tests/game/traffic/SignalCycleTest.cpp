#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "tests/game/support/GameFixture.h"
#include "tests/game/traffic/SignalFixture.h"
#include "tests/support/CaseName.h"

namespace {

using trafficfixture::Intersection;

struct Change {
    double at;          // game seconds since phase 1 first showed
    std::string state;  // every arm's lamp
};

/// Runs `seconds` of fixed frames and returns each change of the lamps, checking that every arm
/// shows exactly one lamp in every frame.
std::vector<Change> record(engine::Engine& engine, const Intersection& chowk, float seconds) {
    std::vector<Change> changes;
    double t0 = -1.0;
    const int frames = static_cast<int>(seconds / engine::Time::kFixedDeltaTime);
    for (int f = 0; f < frames; ++f) {
        engine.runFrames(1);
        const std::string s = chowk.state();
        EXPECT_EQ(s.find('?'), std::string::npos) << "frame " << f << ": " << s;
        if (t0 < 0) t0 = engine::Time::time();
        if (changes.empty() || changes.back().state != s) changes.push_back({engine::Time::time() - t0, s});
    }
    return changes;
}

struct CycleCase {
    int arms;
    int chowkType;
    std::vector<std::string> phases;
    std::vector<double> starts;  // seconds from phase 1 at which each phase begins
    double cycle;
};
std::string caseName(const CycleCase& c) {
    return std::to_string(c.arms) + "Arms_Type" + std::to_string(c.chowkType);
}
void PrintTo(const CycleCase& c, std::ostream* os) { *os << caseName(c); }

class SignalCycle : public gametest::GameFixture, public ::testing::WithParamInterface<CycleCase> {};

// A wait ends on the first frame after it elapses, so each phase may run one fixed step long.
constexpr double kSlack = 8 * engine::Time::kFixedDeltaTime + 1e-6;

TEST_P(SignalCycle, PhasesInOrderWithTheirDelays) {
    const CycleCase& c = GetParam();
    Intersection chowk(c.arms, c.chowkType, 10.0f, 3.0f, 6.0f);
    const std::vector<Change> changes = record(engine, chowk, static_cast<float>(c.cycle) + 1.0f);

    ASSERT_EQ(changes.size(), c.phases.size() + 1);
    for (size_t i = 0; i < c.phases.size(); ++i) {
        EXPECT_EQ(changes[i].state, c.phases[i]) << "phase " << i + 1;
        EXPECT_NEAR(changes[i].at, c.starts[i], kSlack) << "phase " << i + 1;
    }
    EXPECT_EQ(changes.back().state, c.phases.front()) << "a new cycle starts with phase 1";
    EXPECT_NEAR(changes.back().at, c.cycle, kSlack);
}

INSTANTIATE_TEST_SUITE_P(
    Intersections, SignalCycle,
    ::testing::Values(
        // Arm 1 is green from second 13 to second 19; the whole cycle is 44 s.
        CycleCase{4,
                  4,
                  {"GRRR", "YYRR", "RGRR", "RYYR", "RRGR", "RRYY", "RRRG", "YRRY"},
                  {0, 10, 13, 19, 22, 32, 35, 41},
                  44},
        // Any type other than 3 is four-arm.
        CycleCase{4,
                  0,
                  {"GRRR", "YYRR", "RGRR", "RYYR", "RRGR", "RRYY", "RRRG", "YRRY"},
                  {0, 10, 13, 19, 22, 32, 35, 41},
                  44},
        CycleCase{3, 3, {"GRR", "YYR", "RGR", "RYY", "RRG", "YRY"}, {0, 10, 13, 19, 22, 32}, 35}),
    test::ByCaseName{});

class Signals : public gametest::GameFixture {};

TEST_F(Signals, ZeroDelaysMakeEveryPhaseASingleFrame) {
    Intersection chowk(4, 4, 0.0f, 0.0f, 0.0f);
    const std::vector<std::string> cycle{"GRRR", "YYRR", "RGRR", "RYYR", "RRGR", "RRYY", "RRRG", "YRRY"};
    for (int f = 0; f < 20; ++f) {
        engine.runFrames(1);
        EXPECT_EQ(chowk.state(), cycle[f % cycle.size()]) << "frame " << f + 1;
    }
}

TEST_F(Signals, LightsHoldWhileTheGameIsPaused) {
    Intersection chowk(3, 3, 1.0f, 1.0f, 1.0f);
    engine.runFrames(1);
    engine::Time::setTimeScale(0.0f);
    engine.runSeconds(5.0f);
    EXPECT_EQ(chowk.state(), "GRR");
    engine::Time::setTimeScale(1.0f);
    engine.runSeconds(1.1f);
    EXPECT_EQ(chowk.state(), "YYR");
}

}  // namespace
