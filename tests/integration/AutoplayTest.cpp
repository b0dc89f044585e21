#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <tuple>

#include "engine/prefs/PreferenceStore.h"
#include "tests/support/RunGame.h"
#include "tests/support/TempFolder.h"

namespace {

using test::Outcome;

struct Played {
    Outcome run;
    nlohmann::json report;
};

Played autoplay(const std::string& args, const test::TempFolder& scratch) {
    const std::string report = scratch / "report.json";
    Played p{test::runGame("--headless --seed 5 --data-dir '" + (scratch / "data") + "' --report '" + report +
                               "' " + args,
                           scratch),
             {}};
    p.report = nlohmann::json::parse(test::readFile(report), nullptr, false);
    return p;
}

int storedInt(const test::TempFolder& scratch, const std::string& key) {
    engine::PreferenceStore store({.folder = scratch / "data"});
    return store.getInt(key, -1);
}

// From the start-up scene through the main menu, the mode choice, the level map and the garage
// to a completed first level, as a new player would.
TEST(Autoplay, FirstLevelThroughTheMenusFromAFreshFolder) {
    test::TempFolder scratch;
    Played p = autoplay("--autoplay career", scratch);
    ASSERT_EQ(p.run.status, 0) << p.run.out.substr(p.run.out.size() > 3000 ? p.run.out.size() - 3000 : 0);
    EXPECT_NE(p.run.out.find("level 1 complete in "), std::string::npos);
    EXPECT_NE(p.run.out.find("autoplay: 1 complete, 0 failed"), std::string::npos);
    ASSERT_TRUE(p.report.is_object());
    EXPECT_EQ(p.report["complete"], 1);
    EXPECT_EQ(p.report["levels"][0]["level"], 1);
    EXPECT_GE(storedInt(scratch, "cash"), 11000);  // and 1000 more for each roadside passenger met
    EXPECT_EQ(storedInt(scratch, "cash") % 1000, 0);
    EXPECT_EQ(storedInt(scratch, "levelno"), 2);
    EXPECT_EQ(storedInt(scratch, "unlocklevelno2"), 1);
}

// The whole career in a row from a fresh folder, through the menus: ten levels, ten rewards, and
// the progression back at level 1 with every level unlocked. The pedals never press an advert:
// the autopilot waits for an advert's close control and closes it, as a player does.
TEST(Autoplay, WholeCareerFromAFreshFolder) {
    test::TempFolder scratch;
    const std::string log = scratch / "game.log";
    Played p = autoplay("--autoplay career --levels 10 --log '" + log + "'", scratch);
    ASSERT_EQ(p.run.status, 0) << p.run.out.substr(p.run.out.size() > 3000 ? p.run.out.size() - 3000 : 0);
    EXPECT_NE(p.run.out.find("autoplay: 10 complete, 0 failed"), std::string::npos);
    ASSERT_TRUE(p.report.is_object());
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(p.report["levels"][k - 1]["level"], k);
    EXPECT_GE(storedInt(scratch, "cash"), 110000);
    EXPECT_EQ(storedInt(scratch, "levelno"), 1);
    for (int k = 2; k <= 10; ++k) EXPECT_EQ(storedInt(scratch, "unlocklevelno" + std::to_string(k)), 1) << k;
    const std::string lines = test::readFile(log);
    EXPECT_NE(lines.find("Applovin Interstitial hidden "), std::string::npos) << "no advert met on the way";
    EXPECT_EQ(lines.find("Applovin Interstitial clicked "), std::string::npos);
    EXPECT_EQ(lines.find("Applovin Rewarded Ad clicked : "), std::string::npos);
}

// Every career level alone, started in the level scene, with each of the five buses.
class AutoplayLevel : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(AutoplayLevel, CompletesWithTheBus) {
    const auto [level, bus] = GetParam();
    test::TempFolder scratch;
    Played p = autoplay(
        "--scene 5 --level " + std::to_string(level) + " --bus " + std::to_string(bus) + " --autoplay career",
        scratch);
    ASSERT_EQ(p.run.status, 0) << p.run.out.substr(p.run.out.size() > 3000 ? p.run.out.size() - 3000 : 0);
    EXPECT_NE(p.run.out.find("level " + std::to_string(level) + " complete in "), std::string::npos);
    EXPECT_EQ(p.report["complete"], 1);
    EXPECT_EQ(storedInt(scratch, "vehicle"), bus);
    EXPECT_GE(storedInt(scratch, "cash"), 11000);
    EXPECT_EQ(storedInt(scratch, "levelno"), level == 10 ? 1 : level + 1);
}

INSTANTIATE_TEST_SUITE_P(Career, AutoplayLevel,
                         ::testing::Combine(::testing::Range(1, 11), ::testing::Range(0, 5)));

// With the tilt sensitivity set in the settings the autopilot steers by tilting, with either
// gearbox: a level over the river and back.
TEST(Autoplay, TiltSteersThroughALevelWithEitherGearbox) {
    for (const int gearbox : {1, 2}) {
        test::TempFolder scratch;
        {
            engine::PreferenceStore store({.folder = scratch / "data"});
            store.setFloat("tiltsens", 1.0f);
            store.setInt("transmission", gearbox);
        }
        Played p = autoplay("--scene 5 --level 7 --autoplay career", scratch);
        EXPECT_EQ(p.run.status, 0) << "gearbox " << gearbox;
        EXPECT_NE(p.run.out.find("level 7 complete in "), std::string::npos) << p.run.out;
    }
}

// The free ride: a tour of the city for the time asked, with no stops to make.
TEST(Autoplay, FreeRideTourRunsItsTime) {
    test::TempFolder scratch;
    Played p = autoplay("--autoplay free-ride --seconds 90", scratch);
    ASSERT_EQ(p.run.status, 0) << p.run.out.substr(p.run.out.size() > 3000 ? p.run.out.size() - 3000 : 0);
    EXPECT_NE(p.run.out.find("free ride: 90 s driven"), std::string::npos);
    EXPECT_EQ(storedInt(scratch, "unlocklevelno2"), -1);  // no career level was played
}

// A tour runs out after a few kilometres; the next is planned on from where the bus is, for as
// long as asked. The autopilot gives up on a bus more than a lane's width off its line, so a
// bus that leaves the roads (into the river, against the city's wall) fails this run.
TEST(Autoplay, FreeRideToursTheRoadsForAsLongAsAsked) {
    test::TempFolder scratch;
    Played p = autoplay("--autoplay free-ride --seconds 1500", scratch);
    ASSERT_EQ(p.run.status, 0) << p.run.out.substr(p.run.out.size() > 3000 ? p.run.out.size() - 3000 : 0);
    EXPECT_NE(p.run.out.find("free ride: 1500 s driven"), std::string::npos);
}

TEST(Autoplay, BadModeIsRefusedWithOneLine) {
    test::TempFolder scratch;
    Outcome run = test::runGame("--headless --autoplay sideways", scratch);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "citybus: bad value for --autoplay: sideways (expected career or free-ride)\n");
}

}  // namespace
