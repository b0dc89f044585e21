/*
 * Records the analytics calls made on it and plays back the dependency check when told to. The
 * three logEvent overloads end in the one that appends to events_, and the getters hand out
 * copies. mutex_ guards the recorded state, so a callback on the worker thread can log while other
 * threads read.
 */
#include "engine/sdk/ScriptedAnalytics.h"

#include <thread>

namespace engine::sdk {

void ScriptedAnalytics::checkAndFixDependencies(DependencyCallback done) {
    std::lock_guard lock(mutex_);
    // A second request before completion replaces the first callback, which then never runs.
    pending_ = std::move(done);
    checkAsked_ = true;
}

bool ScriptedAnalytics::defaultApp() { return true; }

void ScriptedAnalytics::setLogLevel(AnalyticsLogLevel level) {
    std::lock_guard lock(mutex_);
    logLevel_ = level;
}

void ScriptedAnalytics::setAnalyticsCollectionEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    collection_ = enabled;
}

void ScriptedAnalytics::logEvent(const std::string& name) {
    logEvent(name, std::vector<AnalyticsParameter>{});
}

void ScriptedAnalytics::logEvent(const std::string& name, const std::string& parameter, double value) {
    logEvent(name, std::vector<AnalyticsParameter>{{parameter, value}});
}

void ScriptedAnalytics::logEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    std::lock_guard lock(mutex_);
    events_.push_back(Event{name, parameters});
}

void ScriptedAnalytics::resetAnalyticsData() {
    std::lock_guard lock(mutex_);
    ++resets_;
}

bool ScriptedAnalytics::completeCheck(DependencyStatus status) {
    DependencyCallback done;
    {
        // The callback is taken out under the lock but called after its release: it may call
        // logEvent, which would deadlock if mutex_ were still held.
        std::lock_guard lock(mutex_);
        done = std::move(pending_);
        // A moved-from std::function has an unspecified value; clearing it makes a second
        // completeCheck return false.
        pending_ = nullptr;
    }
    if (!done) return false;
    std::thread worker([done = std::move(done), status] { done(status); });
    worker.join();
    return true;
}

std::vector<ScriptedAnalytics::Event> ScriptedAnalytics::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}
bool ScriptedAnalytics::checkAsked() const {
    std::lock_guard lock(mutex_);
    return checkAsked_;
}
std::optional<AnalyticsLogLevel> ScriptedAnalytics::logLevel() const {
    std::lock_guard lock(mutex_);
    return logLevel_;
}
bool ScriptedAnalytics::collectionEnabled() const {
    std::lock_guard lock(mutex_);
    return collection_;
}
int ScriptedAnalytics::resets() const {
    std::lock_guard lock(mutex_);
    return resets_;
}

}  // namespace engine::sdk
