#pragma once

#include <string>

namespace app {

/// How the level in play has ended, read from its end dialog as a person would see it.
struct LevelOutcome {
    bool ended = false;
    bool complete = false;
    std::string reason;  ///< the fail dialog's reason line ("You are out of fuel!"), or a stand-in
};

/// The level in play's outcome (nothing ended outside a level).
[[nodiscard]] LevelOutcome levelOutcome();

}  // namespace app
