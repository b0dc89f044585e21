/*
 * Appends analytics events to a local file, one JSON object per line, and checks that the data
 * directory can be used. Events pass through the logEvent() overloads into the one taking a
 * parameter list, which builds the line and writes it under the mutex shared with the settings and
 * the reset. The check runs on its own thread where threads exist, and that thread must be joined
 * before another starts or the object goes away.
 */
#include "engine/sdk/LocalAnalytics.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/sdk/WallClock.h"

namespace engine::sdk {

namespace {

// UTC, ISO 8601 with milliseconds: "2026-12-23T08:40:00.123Z".
std::string timestamp(WallClock::TimePoint t) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
    // Splits the time into whole seconds and a remainder: 1500 ms gives second 1 and ".500" below.
    const std::time_t secs = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    // The reentrant form fills a local value; gmtime() shares a static one, and this runs outside
    // the mutex.
    gmtime_r(&secs, &utc);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &utc);
    char out[48];
    std::snprintf(out, sizeof out, "%s.%03dZ", buf, static_cast<int>(ms % 1000));
    return out;
}

}  // namespace

LocalAnalytics::LocalAnalytics(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}

// The checking thread uses this object, and destroying a std::thread that is still joinable ends
// the program.
LocalAnalytics::~LocalAnalytics() { waitForCheck(); }

void LocalAnalytics::waitForCheck() {
    if (checker_.joinable()) checker_.join();
}

DependencyStatus LocalAnalytics::probe() const {
    std::error_code ec;
    // The error is not examined here, as the directory test below decides the result.
    std::filesystem::create_directories(dataDir_, ec);
    if (!std::filesystem::is_directory(dataDir_, ec)) return DependencyStatus::UnavailableMissing;
    // Append mode creates the file if needed and leaves earlier events in place.
    std::ofstream out(dataDir_ / "analytics.jsonl", std::ios::app);
    return out ? DependencyStatus::Available : DependencyStatus::UnavailableInvalid;
}

void LocalAnalytics::checkAndFixDependencies(DependencyCallback done) {
    // Assigning over a joinable thread would terminate the program. This blocks until the earlier
    // callback has returned, so `done` must not start another check from the checking thread.
    waitForCheck();
#ifdef __EMSCRIPTEN__
    done(probe());  // a page has one thread; the check is a file open in memory
#else
    // The callback runs on the checking thread, not the caller's.
    checker_ = std::thread([this, done = std::move(done)] { done(probe()); });
#endif
}

bool LocalAnalytics::defaultApp() { return true; }

void LocalAnalytics::setLogLevel(AnalyticsLogLevel level) {
    std::lock_guard lock(mutex_);
    level_ = level;
}

void LocalAnalytics::setAnalyticsCollectionEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    collection_ = enabled;
}

void LocalAnalytics::logEvent(const std::string& name) { logEvent(name, std::vector<AnalyticsParameter>{}); }

void LocalAnalytics::logEvent(const std::string& name, const std::string& parameter, double value) {
    logEvent(name, std::vector<AnalyticsParameter>{{parameter, value}});
}

void LocalAnalytics::logEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    nlohmann::json params = nlohmann::json::object();
    // Each value keeps its own JSON type. A repeated parameter name overwrites the earlier value.
    for (const auto& p : parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    const nlohmann::json line = {
        {"time", timestamp(WallClock::now())}, {"name", name}, {"parameters", params}};

    // Taken after the line is built, to keep the lock short. It covers the write, so lines from
    // different threads do not mix.
    std::lock_guard lock(mutex_);
    if (!collection_) return;
    std::ofstream out(file(), std::ios::app);
    if (!out) return;  // a full or read-only disk loses the event, never the game
    out << line.dump() << '\n';
}

void LocalAnalytics::resetAnalyticsData() {
    std::lock_guard lock(mutex_);
    std::error_code ec;
    // The error code form does not throw when the file is missing or cannot be removed.
    std::filesystem::remove(file(), ec);
}

}  // namespace engine::sdk
