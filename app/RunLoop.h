#pragma once

#include "app/Options.h"

namespace engine {
class Engine;
}

namespace app {

/// Runs frames until the run ends: after --frames N or --seconds S (fixed 0.02 s steps in
/// headless runs; real frame times in a window), when the game quits, or, in a window with
/// neither flag, when the player closes it. Returns the exit status.
[[nodiscard]] int runLoop(engine::Engine& engine, const Options& options);

}  // namespace app
