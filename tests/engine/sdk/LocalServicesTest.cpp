#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/sdk/LocalAnalytics.h"
#include "engine/sdk/LocalReviewService.h"
#include "engine/sdk/WallClock.h"

using namespace engine::sdk;
namespace fs = std::filesystem;

namespace {

// Owns a folder for the length of a test. Declare it before the services that write there, so that
// they are destroyed before the folder is removed.
class TempDir {
public:
    // The random number in the name keeps test runs on one machine out of each other's folders.
    TempDir() : path_(fs::temp_directory_path() / ("citybus-sdk-" + std::to_string(std::random_device{}()))) {
        fs::create_directories(path_);
    }
    ~TempDir() {
        // With an error code remove_all reports failure instead of throwing, and an exception
        // leaving a destructor would end the program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    [[nodiscard]] const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Expects one complete JSON document per line. A missing file gives an empty list, while a
// malformed or blank line makes parse throw and so fails the test.
std::vector<nlohmann::json> readLines(const fs::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

TEST(LocalAnalytics, CheckCompletesOnAWorkerAndEventsBecomeJsonLinesOnceCollectionIsOn) {
    TempDir dir;
    ManualClock clock;
    clock.install();
    LocalAnalytics analytics(dir.path() / "data");
    std::atomic<bool> done{false};
    std::thread::id callbackThread;
    analytics.checkAndFixDependencies([&](DependencyStatus s) {
        callbackThread = std::this_thread::get_id();
        EXPECT_EQ(s, DependencyStatus::Available);
        // Set last, after callbackThread is written, so a reader that sees true also sees the
        // thread id.
        done = true;
    });
    analytics.waitForCheck();
    ASSERT_TRUE(done);
    EXPECT_NE(callbackThread, std::this_thread::get_id());

    // Logged while collection is still off, so it must not reach the file: four events are logged
    // and three lines expected.
    analytics.logEvent("before_collection");
    analytics.setAnalyticsCollectionEnabled(true);
    analytics.logEvent("level_up", {{"level", std::int64_t{10}}});
    analytics.logEvent("progress", "percent", 0.5);
    analytics.logEvent("app_open");
    // The clock is a local object, so the global pointer to it is dropped once the last event has
    // been logged.
    WallClock::set(nullptr);

    const auto lines = readLines(analytics.file());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["name"], "level_up");
    EXPECT_EQ(lines[0]["parameters"]["level"], 10);
    EXPECT_EQ(lines[1]["parameters"]["percent"], 0.5);
    EXPECT_TRUE(lines[2]["parameters"].empty());
    // Compares only the length, 24 characters, which pins the form with milliseconds and Z but not
    // the date itself.
    EXPECT_EQ(lines[0]["time"].get<std::string>().size(), std::string("2019-12-13T00:00:00.000Z").size());

    analytics.resetAnalyticsData();
    EXPECT_FALSE(fs::exists(analytics.file()));
}

TEST(LocalAnalytics, AnUnwritableDataFolderFailsTheCheck) {
    TempDir dir;
    const fs::path blocker = dir.path() / "file";
    std::ofstream(blocker) << "x";
    LocalAnalytics analytics(blocker / "data");  // a folder below a plain file cannot exist
    // Starts as the value the test rules out, so a callback that never runs fails the test as
    // well.
    DependencyStatus status = DependencyStatus::Available;
    analytics.checkAndFixDependencies([&](DependencyStatus s) { status = s; });
    analytics.waitForCheck();
    EXPECT_NE(status, DependencyStatus::Available);
}

// The folder and the clock belong to the fixture, so they outlive every service a test body
// creates, including two in a row.
class LocalReview : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setStdout(false);
        engine::Log::beginCapture();
        clock.install();
    }
    void TearDown() override {
        WallClock::set(nullptr);
        engine::Log::endCapture();
    }
    // One request and launch, as the game's review front makes them.
    void ask(LocalReviewService& store) {
        auto client = store.createClient();
        client->requestReviewFlow([&](int error, std::optional<ReviewInfo> info) {
            // On failure this leaves only the callback, which keeps the empty info from being
            // dereferenced below.
            ASSERT_EQ(error, 0);
            client->launchReviewFlow(*info);
        });
        // The callback runs in here, while the client it captured by reference is still alive.
        store.update();
    }
    TempDir dir;
    ManualClock clock;
};

TEST_F(LocalReview, PromptAtMostOnceInTheConfiguredDaysAcrossRuns) {
    {
        // The block ends this service before the next is built, so the later one can know of the
        // prompt only from the folder.
        LocalReviewService store(dir.path(), 3);
        ask(store);
        EXPECT_TRUE(store.promptShown());
        store.answer(5);
        EXPECT_EQ(store.lastStars(), 5);
        ask(store);
        EXPECT_FALSE(store.promptShown()) << "asked again the same day";
    }
    // 71 hours after the prompt, one short of the three days.
    clock.advance(std::chrono::hours(24 * 3 - 1));
    LocalReviewService nextRun(dir.path(), 3);
    ask(nextRun);
    EXPECT_FALSE(nextRun.promptShown()) << "the record survives the run";
    clock.advance(std::chrono::hours(1));
    ask(nextRun);
    // Exactly 72 hours are enough. The refused requests in between did not restart the count.
    EXPECT_TRUE(nextRun.promptShown());
}

TEST_F(LocalReview, ADamagedRecordCountsAsNeverShown) {
    std::ofstream(dir.path() / "review.json") << "{not json";
    LocalReviewService store(dir.path(), 30);
    ask(store);
    EXPECT_TRUE(store.promptShown());
    EXPECT_EQ(engine::Log::captured().size(), 1u);
}

// Dates no clock can hold: read as damage (one line), never as an overflowing time conversion.
TEST_F(LocalReview, ARecordWithAnImpossibleDateCountsAsNeverShown) {
    // The first two are the limits of a signed 64-bit integer, the third is the unsigned maximum,
    // and the last fits no integer type. They are written unquoted, so the file stays valid JSON.
    for (const char* date :
         {"9223372036854775807", "-9223372036854775808", "18446744073709551615", "1e300"}) {
        SCOPED_TRACE(date);
        // Starts a new capture for each date, so that each is judged by its own single line.
        engine::Log::beginCapture();
        std::ofstream(dir.path() / "review.json") << "{\"lastShown\": " << date << "}";
        LocalReviewService store(dir.path(), 30);
        ask(store);
        EXPECT_TRUE(store.promptShown());
        EXPECT_EQ(engine::Log::captured().size(), 1u);
    }
}

TEST_F(LocalReview, RequestsCompleteOnUpdateAndNeverForADestroyedClient) {
    LocalReviewService store(dir.path(), 30);
    int calls = 0;
    auto kept = store.createClient();
    kept->requestReviewFlow([&](int, std::optional<ReviewInfo>) { ++calls; });
    {
        auto gone = store.createClient();
        // This client is destroyed before the update, so its request must be dropped: one call in
        // total, not two.
        gone->requestReviewFlow([&](int, std::optional<ReviewInfo>) { ++calls; });
    }
    EXPECT_EQ(calls, 0);
    store.update();
    EXPECT_EQ(calls, 1);
}

}  // namespace
