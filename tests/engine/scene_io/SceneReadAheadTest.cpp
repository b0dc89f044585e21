#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene_io/SceneDump.h"
#include "engine/scene_io/SceneLoader.h"
#include "tests/engine/scene_io/TempContent.h"

using engine::Engine;
using engine::Log;
using engine::SceneLoader;
using test::TempContent;

namespace {

constexpr int kTown = 0, kDepot = 1;

// A time already past: each readAhead() call does exactly one step.
std::chrono::steady_clock::time_point past() { return std::chrono::steady_clock::time_point{}; }

// The town as a plain load builds it.
std::string plainTown(const std::string& dir) {
    Engine e;
    if (!SceneLoader::install(e, dir) || !e.loadSceneNow(kTown)) return "no town";
    return engine::SceneDump::world(e.world());
}

// Overwrites `file` with blanks of the same size and gives it back its time: a load that reads
// the file again fails, one that uses what it read before does not notice.
void spoilKeepingTimeAndSize(const TempContent& content, const std::string& relative) {
    const std::string file = content.file(relative);
    const auto time = std::filesystem::last_write_time(file);
    content.write(relative, std::string(std::filesystem::file_size(file), ' '));
    std::filesystem::last_write_time(file, time);
}

}  // namespace

// Named for reading ahead, a scene is read at the end of the frames of another scene once that
// has shown its first frames; its load then builds from that read, not from the file.
TEST(SceneReadAhead, FramesReadAheadWhatTheNextLoadBuilds) {
    Log::setStdout(false);
    TempContent content({}, true);
    const std::string expected = plainTown(content.dir());
    Engine e;
    ASSERT_TRUE(SceneLoader::install(e, content.dir()));
    ASSERT_TRUE(e.loadSceneNow(kDepot));
    e.setReadAhead({kTown}, 0.0);
    e.runFrames(Engine::kReadAheadAfterFrames);
    ASSERT_TRUE(e.readingAhead());
    // The file is parsed on a worker: frames go on until the reading has ended (a bound, not a
    // wait: a small file takes a few frames).
    for (int i = 0; i < 1'000'000 && e.readingAhead(); ++i) {
        e.frame(engine::Time::kFixedDeltaTime);
        std::this_thread::yield();
    }
    ASSERT_FALSE(e.readingAhead());
    spoilKeepingTimeAndSize(content, "scenes/Town.json");
    ASSERT_TRUE(e.loadSceneNow(kTown));
    EXPECT_EQ(engine::SceneDump::world(e.world()), expected);
}

// The reading goes a step at a time (the file on a worker, then each root object, then the
// paths); a load asked for in the middle finishes it and builds the same tree, and nothing is
// read again.
TEST(SceneReadAhead, ALoadInTheMiddleOfTheReadingFinishesIt) {
    Log::setStdout(false);
    TempContent content({}, true);
    const std::string expected = plainTown(content.dir());
    Engine e;
    auto opened = SceneLoader::open(content.dir());
    ASSERT_TRUE(opened);
    SceneLoader* loader = opened.value().get();
    EXPECT_TRUE(loader->readAhead(kTown, past())) << "reading the file is the first step";
    const std::function<void()> build = loader->prepare(kTown);
    ASSERT_TRUE(build);
    build();
    EXPECT_EQ(engine::SceneDump::world(e.world()), expected);
    EXPECT_FALSE(loader->readAhead(kTown, past())) << "kept already";
}

// A faulty file read ahead says nothing and is not kept: its load reports the same faults as
// a load without reading ahead, and fails the same way.
TEST(SceneReadAhead, FaultsAreReportedByTheLoadAsWithoutReadingAhead) {
    Log::setStdout(false);
    TempContent content({}, true);
    content.write("scenes/Town.json", R"({"objects": [{"name": "A", "colour": 1}], "lights": []})");
    auto faultsOfLoad = [&](bool readAhead) {
        Engine e;
        auto opened = SceneLoader::open(content.dir());
        if (!opened) return std::vector<std::string>{"no loader"};
        SceneLoader* loader = opened.value().get();
        Log::beginCapture();
        while (readAhead && loader->readAhead(kTown, past())) {}
        EXPECT_TRUE(Log::captured().empty()) << "reading ahead logs nothing";
        EXPECT_FALSE(loader->prepare(kTown));
        std::vector<std::string> lines = Log::captured();
        Log::endCapture();
        return lines;
    };
    const std::vector<std::string> plain = faultsOfLoad(false);
    ASSERT_GE(plain.size(), 2u);
    EXPECT_EQ(faultsOfLoad(true), plain);
}
