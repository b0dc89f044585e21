#pragma once

#include <string>

#include "app/Options.h"

namespace app {

/// --replay FILE: refuses a replay of another build or other content with one line (status 2),
/// then plays it from its own save data in memory (the player's save is never opened) and a
/// scratch data folder, headless at the fixed step or in the window at the recorded pace with
/// the viewer keys. Prints each level's end as the autopilot does ("level K complete in S s")
/// and, at the end, "replay: N frames, every check matched" (status 0) or the divergence
/// (status 1).
[[nodiscard]] int runReplay(const Options& o, const std::string& contentDir);

}  // namespace app
