#include "engine/setup/ClassWideState.h"
#include "engine/setup/EngineComponents.h"
#include "game/GameComponents.h"
#include "game/menus/ModeSelection.h"
#include "game/saved/VehicleSettingsSource.h"
#include "tests/support/FreshState.h"

int main(int argc, char** argv) {
    engine::registerComponents();
    game::registerComponents();
    return test::runTests(argc, argv, [] {
        engine::ClassWideState::reset();
        game::installVehicleSettings();
        ModeSelection::FreeMoode = false;  // the free ride's tests set it; the career is the default
    });
}
