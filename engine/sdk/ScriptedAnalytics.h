#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/sdk/Analytics.h"

namespace engine::sdk {

/// An analytics service for tests: it keeps the dependency callback until the test completes
/// the check (on a worker thread, as a real service may) and records every event.
class ScriptedAnalytics final : public Analytics {
public:
    struct Event {
        std::string name;
        std::vector<AnalyticsParameter> parameters;
    };

    void checkAndFixDependencies(DependencyCallback done) override;
    bool defaultApp() override;
    void setLogLevel(AnalyticsLogLevel level) override;
    void setAnalyticsCollectionEnabled(bool enabled) override;
    void logEvent(const std::string& name) override;
    void logEvent(const std::string& name, const std::string& parameter, double value) override;
    void logEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
    void resetAnalyticsData() override;

    /// Runs the pending dependency callback with `status` on a worker thread and waits for it.
    /// False when no check was asked for.
    bool completeCheck(DependencyStatus status);

    [[nodiscard]] std::vector<Event> events() const;
    [[nodiscard]] bool checkAsked() const;
    [[nodiscard]] std::optional<AnalyticsLogLevel> logLevel() const;
    [[nodiscard]] bool collectionEnabled() const;
    [[nodiscard]] int resets() const;

private:
    mutable std::mutex mutex_;
    DependencyCallback pending_;
    bool checkAsked_ = false;
    std::vector<Event> events_;
    std::optional<AnalyticsLogLevel> logLevel_;
    bool collection_ = false;
    int resets_ = 0;
};

}  // namespace engine::sdk
