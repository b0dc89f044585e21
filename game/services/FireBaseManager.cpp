/*
 * Keeps one analytics object alive across scene loads and passes game events to the analytics
 * service once it is ready. onStart launches a dependency check whose result comes back through
 * state_: success sets the ready flag, failure leaves a status for onUpdate to log. Event methods
 * test the flag first, so events sent before the check succeeds are dropped, not queued.
 */
#include "game/services/FireBaseManager.h"

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/sdk/Analytics.h"

namespace names = engine::sdk::analytics_names;
using engine::sdk::Analytics;
using engine::sdk::DependencyStatus;

FireBaseManager* FireBaseManager::instance = nullptr;

void FireBaseManager::describe(engine::Fields<FireBaseManager>& f) {
    f.call("AnalyticsLevelStart", &FireBaseManager::AnalyticsLevelStart)
        .call("AnalyticsLevelComplete", &FireBaseManager::AnalyticsLevelComplete)
        .call("AnalyticsLevelFail", &FireBaseManager::AnalyticsLevelFail)
        .call("AnalyticsScore", &FireBaseManager::AnalyticsScore)
        .call("AnalyticsSessionStart", &FireBaseManager::AnalyticsSessionStart)
        .call("AnalyticsProgress", &FireBaseManager::AnalyticsProgress)
        .call("ResetAnalyticsData", &FireBaseManager::ResetAnalyticsData);
}

// The first object to wake wins. A later one destroys its whole game object and returns before it
// can replace instance or be kept across scenes.
void FireBaseManager::onAwake() {
    if (instance && instance != this) {
        engine::GameObject::destroy(&gameObject());
        return;
    }
    instance = this;
    gameObject().dontDestroyOnLoad();
}

void FireBaseManager::onDestroy() {
    // A destroyed duplicate also comes through here, and the test stops it from clearing the
    // surviving manager's pointer.
    if (instance == this) instance = nullptr;
}

void FireBaseManager::onStart() {
    // Keeps a duplicate from starting a second dependency check.
    if (instance != this) return;
    // The service joins its worker before it goes, so it outlives this completion.
    Analytics* service = &Analytics::current();
    // The completion captures state_ and the service, not this, so it never touches the component
    // itself.
    service->checkAndFixDependencies([state = state_, service](DependencyStatus status) {
        if (status != DependencyStatus::Available) {
            state->firebaseInitialized = false;
            state->unresolvedStatus = static_cast<int>(status);
            return;
        }
        (void)service->defaultApp();
        service->setLogLevel(engine::sdk::AnalyticsLogLevel::Debug);
        service->setAnalyticsCollectionEnabled(true);
        // Set last, so that no event is accepted before the log level and collection are
        // configured.
        state->firebaseInitialized = true;
    });
}

void FireBaseManager::onUpdate() {
    // Reading and resetting in one exchange reports a failure once and loses none posted in
    // between. A stored 3 is logged on this update; the next one reads -1, meaning nothing to
    // report, and returns.
    const int status = state_->unresolvedStatus.exchange(-1);
    if (status < 0) return;
    engine::Log::error("Could not resolve all Firebase dependencies: " +
                       std::string(engine::sdk::dependencyStatusName(static_cast<DependencyStatus>(status))));
}

void FireBaseManager::DebugLog(const std::string& s) { engine::Log::write(s); }

void FireBaseManager::logLevelEvent(const char* consoleLine, std::string_view event, int levelnum) {
    if (!firebaseInitialized()) return;
    DebugLog(consoleLine);
    Analytics::current().logEvent(std::string(event),
                                  {{std::string(names::kParameterLevel), std::int64_t{levelnum}}});
}

void FireBaseManager::AnalyticsLevelStart(int levelnum) {
    logLevelEvent("Logging a level start event.", names::kEventLevelStart, levelnum);
}
// Completion is sent as the level-up event and failure as the level-end event, so look for those
// names in the reports.
void FireBaseManager::AnalyticsLevelComplete(int levelnum) {
    logLevelEvent("Logging a level up event.", names::kEventLevelUp, levelnum);
}
void FireBaseManager::AnalyticsLevelFail(int levelnum) {
    logLevelEvent("Logging a level fail event.", names::kEventLevelEnd, levelnum);
}

void FireBaseManager::AnalyticsScore(float score) {
    if (!firebaseInitialized()) return;
    DebugLog("Logging a post-score event.");
    Analytics::current().logEvent(std::string(names::kEventPostScore), std::string(names::kParameterScore),
                                  static_cast<double>(score));
}

// Sent as the app-open event, without a console line.
void FireBaseManager::AnalyticsSessionStart() {
    if (!firebaseInitialized()) return;
    Analytics::current().logEvent(std::string(names::kEventAppOpen));
}

void FireBaseManager::AnalyticsProgress() {
    if (!firebaseInitialized()) return;
    DebugLog("Logging a progress event.");
    // The float is widened to double, so the value sent is about 0.400000006.
    Analytics::current().logEvent("progress", "percent", static_cast<double>(0.4f));
}

void FireBaseManager::ResetAnalyticsData() {
    if (!firebaseInitialized()) return;
    DebugLog("Reset analytics data.");
    Analytics::current().resetAnalyticsData();
}
