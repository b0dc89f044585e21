#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>

#include "engine/replay/ReplayReader.h"
#include "engine/replay/ReplayWriter.h"
#include "tests/support/RunGame.h"
#include "tests/support/TempFolder.h"

namespace {

using test::Outcome;
namespace fs = std::filesystem;

std::string q(const std::string& s) { return "'" + s + "'"; }

std::string contentDir() { return std::string(CITYBUS_SOURCE_DIR) + "/content"; }

// A run with its own kept-log folder (where failures' replays go).
Outcome game(const std::string& args, const test::TempFolder& scratch) {
    return test::runGame("--headless " + args, scratch, "XDG_STATE_HOME=" + q(scratch / "state"));
}

// The first career level played by the autopilot from a fresh save, recorded once per run of
// the tests (each test reads it and writes its own copies).
struct Recorded {
    test::TempFolder folder;
    Outcome run;
    std::string file;
    std::string levelLine;
};
const Recorded& recordedLevel() {
    static const std::unique_ptr<Recorded> r = [] {
        auto made = std::make_unique<Recorded>();
        made->file = made->folder / "level1.replay";
        made->run = game("--seed 7 --data-dir " + q(made->folder / "data") +
                             " --scene 5 --level 1 --autoplay career --record " + q(made->file),
                         made->folder);
        std::smatch m;
        if (std::regex_search(made->run.out, m, std::regex("level 1 complete in [0-9.]+ s")))
            made->levelLine = m.str();
        return made;
    }();
    return *r;
}

// Reads a replay, lets `edit` change its header or any frame, and writes it as `to`.
template <class Edit>
void rewrite(const std::string& from, const std::string& to, Edit edit) {
    std::string error;
    std::optional<engine::ReplayReader> in = engine::ReplayReader::load(from, error);
    ASSERT_TRUE(in) << error;
    engine::ReplayHeader header = in->header();
    engine::ReplayFrame frame;
    long long index = 0;
    edit(header, frame, -1);
    engine::ReplayWriter out(header);
    while (in->next(frame)) {
        edit(header, frame, index++);
        out.append(frame);
    }
    ASSERT_TRUE(out.save(to, error)) << error;
}

TEST(Replay, RecordedAutopilotLevelPlaysBackHeadlessToTheSameEnd) {
    const Recorded& r = recordedLevel();
    ASSERT_EQ(r.run.status, 0) << r.run.out << r.run.err;
    ASSERT_FALSE(r.levelLine.empty()) << r.run.out;
    // A replay is a few hundred bytes a second of driving.
    EXPECT_LT(fs::file_size(r.file), 60'000u);

    test::TempFolder scratch;
    const std::string save = scratch / "players-save";
    Outcome played = game("--replay " + q(r.file) + " --data-dir " + q(save), scratch);
    EXPECT_EQ(played.status, 0) << played.out << played.err;
    EXPECT_NE(played.out.find(r.levelLine + "\n"), std::string::npos) << played.out;
    EXPECT_NE(played.out.find("every check matched"), std::string::npos) << played.out;
    // Played from the recorded save data in memory: the player's own folder is never made.
    EXPECT_FALSE(fs::exists(save));
}

TEST(Replay, OneChangedInputDivergesAtTheFrameOfTheChange) {
    const Recorded& r = recordedLevel();
    ASSERT_EQ(r.run.status, 0);
    test::TempFolder scratch;
    const std::string changed = scratch / "changed.replay";
    // Somewhere along the drive, one press of a pedal or steering button is not made.
    long long at = -1;
    rewrite(r.file, changed, [&](engine::ReplayHeader&, engine::ReplayFrame& f, long long i) {
        if (at >= 0 || i < 1000 || f.presses.empty()) return;
        at = i;
        f.presses.erase(f.presses.begin());
    });
    ASSERT_GE(at, 0);
    Outcome played = game("--replay " + q(changed), scratch);
    EXPECT_EQ(played.status, 1) << played.out << played.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(played.out, m,
                                  std::regex("replay diverged at frame ([0-9]+) \\([0-9.]+ s\\): (.*)")))
        << played.out;
    // The press reaches the wheels in the next physics step at the latest.
    const long long frame = std::stoll(m[1].str());
    EXPECT_GE(frame, at);
    EXPECT_LE(frame, at + 2);
    EXPECT_NE(m[2].str().find("bus."), std::string::npos) << m[2].str();
    EXPECT_EQ(played.out.find(r.levelLine), std::string::npos) << "it stopped at the divergence";
}

TEST(Replay, AReplayOfOtherContentOrAnotherBuildIsRefusedWithOneLine) {
    const Recorded& r = recordedLevel();
    ASSERT_EQ(r.run.status, 0);
    test::TempFolder scratch;
    // The same content with one file changed by one byte.
    const std::string other = scratch / "content";
    fs::copy(contentDir(), other, fs::copy_options::recursive);
    {
        std::ofstream ads(other + "/ads.json", std::ios::app);
        ads << " ";
    }
    Outcome onOther = game("--content-dir " + q(other) + " --replay " + q(r.file), scratch);
    EXPECT_EQ(onOther.status, 2);
    EXPECT_NE(onOther.err.find("was recorded on other content"), std::string::npos) << onOther.err;
    EXPECT_EQ(std::count(onOther.err.begin(), onOther.err.end(), '\n'), 1) << onOther.err;

    const std::string otherBuild = scratch / "other-build.replay";
    rewrite(r.file, otherBuild, [](engine::ReplayHeader& h, engine::ReplayFrame&, long long i) {
        if (i < 0) h.build = "0.0.1+0123456789abcdef";
    });
    Outcome byOther = game("--replay " + q(otherBuild), scratch);
    EXPECT_EQ(byOther.status, 2);
    EXPECT_NE(byOther.err.find("was recorded by another build (0.0.1+0123456789abcdef"), std::string::npos)
        << byOther.err;
    EXPECT_EQ(std::count(byOther.err.begin(), byOther.err.end(), '\n'), 1) << byOther.err;

    // Not a replay at all, and one cut short.
    std::ofstream(scratch / "text.replay") << "hello\n";
    Outcome notOne = game("--replay " + q(scratch / "text.replay"), scratch);
    EXPECT_EQ(notOne.status, 2);
    EXPECT_NE(notOne.err.find("not a citybus replay"), std::string::npos) << notOne.err;
    const std::string whole = test::readFile(r.file);
    std::ofstream(scratch / "cut.replay", std::ios::binary) << whole.substr(0, whole.size() * 2 / 3);
    Outcome cut = game("--replay " + q(scratch / "cut.replay"), scratch);
    EXPECT_EQ(cut.status, 2) << cut.out << cut.err;
    EXPECT_NE(cut.err.find("the replay is damaged at frame"), std::string::npos) << cut.err;
}

TEST(Replay, AFailedLevelWritesItsReplayAndItReproducesTheFailure) {
    test::TempFolder scratch;
    // The game's content with a second level whose fuel lasts 18 s: the autopilot completes the
    // first level and runs dry in the second, whose replay starts with the run.
    const std::string content = scratch / "content";
    fs::copy(contentDir(), content, fs::copy_options::recursive);
    const std::string levelFile = content + "/scenes/Level.json";
    std::string level = test::readFile(levelFile);
    const std::size_t list = level.find("\"levelsMin\": [");
    ASSERT_NE(list, std::string::npos);
    const std::size_t second = level.find_first_of("0123456789", level.find(',', list));
    level.replace(second, level.find(',', second) - second, "0.3");
    std::ofstream(levelFile, std::ios::trunc) << level;

    Outcome run = game("--seed 2 --data-dir " + q(scratch / "data") + " --content-dir " + q(content) +
                           " --scene 5 --level 1 --autoplay career --levels 2",
                       scratch);
    EXPECT_EQ(run.status, 1);
    const std::string file = scratch / "state/citybus/failed-level-2.replay";
    EXPECT_NE(run.out.find("level 2 failed: You are out of fuel!; replay " + file + "\n"), std::string::npos)
        << run.out;
    ASSERT_TRUE(fs::exists(file));

    Outcome played = game("--content-dir " + q(content) + " --replay " + q(file), scratch);
    EXPECT_EQ(played.status, 0) << played.out << played.err;
    EXPECT_NE(played.out.find("level 2 failed: You are out of fuel!\n"), std::string::npos) << played.out;
    EXPECT_NE(played.out.find("every check matched"), std::string::npos) << played.out;
}

}  // namespace
