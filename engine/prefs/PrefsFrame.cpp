/*
 * Passes the engine's start-of-frame call on to the preference store.
 */
#include "engine/prefs/PrefsFrame.h"

#include "engine/prefs/Prefs.h"

namespace engine {

void PrefsFrame::beginFrame() { Prefs::beginFrame(); }

}  // namespace engine
