#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "app/Options.h"

namespace engine {
class Engine;
}

namespace app {

class Autopilot;
class ReplayKeeper;

/// The autopilot's run, one frame at a time at the fixed step, until it has finished (or the
/// game quits, or a bound of simulated time is reached); then finish() prints the summary.
/// With a `keeper`, a failed level's line and a failed run name the level's replay file.
class AutopilotRun {
public:
    AutopilotRun(engine::Engine& engine, const Options& o, const std::string& contentDir,
                 ReplayKeeper* keeper = nullptr);
    ~AutopilotRun();
    AutopilotRun(const AutopilotRun&) = delete;
    AutopilotRun& operator=(const AutopilotRun&) = delete;

    /// Lets the autopilot act and runs one frame; false (and no frame) once the run is over.
    [[nodiscard]] bool step();
    /// Prints the closing lines (and writes --report). Returns the exit status: 0 when every
    /// level asked for was completed, 1 when not, 2 on bad content or an unwritable report.
    [[nodiscard]] int finish();

private:
    engine::Engine& engine_;
    Options options_;
    ReplayKeeper* keeper_;
    std::unique_ptr<Autopilot> pilot_;  // null when the road graph could not be read
    double limit_ = 0.0;                // simulated seconds at which the run stops
    double simulatedFrom_ = 0.0;
    std::chrono::steady_clock::time_point wallFrom_;
    long long frame_ = 0;
};

/// Runs an AutopilotRun to its end. Returns finish()'s exit status.
int runAutopilot(engine::Engine& engine, const Options& o, const std::string& contentDir,
                 ReplayKeeper* keeper = nullptr);

}  // namespace app
