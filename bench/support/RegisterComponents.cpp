// Linked into every benchmark program: registers the engine's and the game's component types
// before main, as the executable and the test programs do at start-up (scenes and templates
// name them; operations called by name need them).
#include "engine/setup/EngineComponents.h"
#include "game/GameComponents.h"
#include "game/saved/VehicleSettingsSource.h"

namespace {
[[maybe_unused]] const bool registered = [] {
    engine::registerComponents();
    game::registerComponents();
    game::installVehicleSettings();
    return true;
}();
}  // namespace
