#pragma once

#include <string>

#include "app/Options.h"

namespace engine {
class Engine;
}

namespace app {

class ReplayKeeper;

/// Plays with the autopilot at the fixed step until it has finished (or the game quits, or a
/// bound of simulated time is reached), printing a line per level and the summary. Returns the
/// exit status: 0 when every level asked for was completed, 1 when not, 2 on bad content.
/// With a `keeper`, a failed level's line and a failed run name the level's replay file.
int runAutopilot(engine::Engine& engine, const Options& o, const std::string& contentDir,
                 ReplayKeeper* keeper = nullptr);

}  // namespace app
