#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

/// The game's single front to the analytics service. Kept across scene loads; silent until the
/// service's dependency check (which may complete on a worker thread) reports success.
class FireBaseManager final : public engine::Component {
public:
    static void describe(engine::Fields<FireBaseManager>& fields);

    /// The single manager, or null before one was created.
    static FireBaseManager* instance;

    void AnalyticsLevelStart(int levelnum);
    void AnalyticsLevelComplete(int levelnum);
    void AnalyticsLevelFail(int levelnum);
    void AnalyticsScore(float score);
    void AnalyticsSessionStart();
    void AnalyticsProgress();
    void ResetAnalyticsData();
    void DebugLog(const std::string& s);

    /// True once the dependencies were found and collection switched on.
    [[nodiscard]] bool firebaseInitialized() const { return state_->firebaseInitialized; }

private:
    void onAwake() override;
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;
    void logLevelEvent(const char* consoleLine, std::string_view event, int levelnum);

    // What the dependency check's completion writes, from any thread. Shared with the
    // completion so that a check finishing after the manager is gone writes nowhere harmful.
    struct CheckState {
        std::atomic<bool> firebaseInitialized{false};
        // The failure line is written on the main thread (the log is not thread-safe): the
        // completion leaves the status here, -1 meaning nothing to report.
        std::atomic<int> unresolvedStatus{-1};
    };
    std::shared_ptr<CheckState> state_ = std::make_shared<CheckState>();
};
