#pragma once

#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/sdk/Analytics.h"

namespace engine::sdk {

/// The shipped game's analytics: every event becomes one JSON line {"time", "name",
/// "parameters"} appended to analytics.jsonl in the data folder, while collection is on. The
/// dependency check runs on a worker thread and finds its dependencies when the data folder
/// can be written.
class LocalAnalytics final : public Analytics {
public:
    explicit LocalAnalytics(std::filesystem::path dataDir);
    ~LocalAnalytics() override;

    void checkAndFixDependencies(DependencyCallback done) override;
    bool defaultApp() override;
    void setLogLevel(AnalyticsLogLevel level) override;
    void setAnalyticsCollectionEnabled(bool enabled) override;
    void logEvent(const std::string& name) override;
    void logEvent(const std::string& name, const std::string& parameter, double value) override;
    void logEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
    void resetAnalyticsData() override;

    /// Waits for a running dependency check (tests, shutdown).
    void waitForCheck();
    /// The file events go to.
    [[nodiscard]] std::filesystem::path file() const { return dataDir_ / "analytics.jsonl"; }

private:
    [[nodiscard]] DependencyStatus probe() const;

    std::filesystem::path dataDir_;
    std::mutex mutex_;
    std::thread checker_;
    bool collection_ = false;
    AnalyticsLogLevel level_ = AnalyticsLogLevel::Info;
};

}  // namespace engine::sdk
