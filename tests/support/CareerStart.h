#pragma once

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "game/menus/ModeSelection.h"
#include "game/saved/PrefKeys.h"

namespace test {

/// A fresh in-memory save that plays career level `level` with bus 0, the log off the console
/// and the random source seeded: what the level tests start from before they load a scene.
inline void startCareer(int level, unsigned seed) {
    engine::Prefs::openInMemory();
    engine::Log::setStdout(false);
    engine::Random::seed(seed);
    ModeSelection::FreeMoode = false;
    PrefKeys::levelno.set(level);
    PrefKeys::vehicle.set(0);
}

}  // namespace test
