#pragma once

#include <chrono>

#include "app/Options.h"

namespace engine {
class Engine;
}

namespace app {

/// The frames of a run, one step at a time: after --frames N or --seconds S (fixed 0.02 s steps
/// in headless runs; real frame times in a window), when the game quits, or, in a window with
/// neither flag, when the player closes it.
class RunLoop {
public:
    RunLoop(engine::Engine& engine, const Options& options);
    /// Runs one frame; false (and no frame) once the run is over.
    [[nodiscard]] bool step();
    /// The exit status once step() has returned false.
    [[nodiscard]] int status() const;

private:
    engine::Engine& engine_;
    Options options_;
    double seconds_ = 0.0;  // 0: no bound of game-clock time
    long long frame_ = 0;
    std::chrono::steady_clock::time_point last_;
};

/// Runs a RunLoop to its end. Returns the exit status.
[[nodiscard]] int runLoop(engine::Engine& engine, const Options& options);

}  // namespace app
