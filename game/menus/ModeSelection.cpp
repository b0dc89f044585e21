#include "game/menus/ModeSelection.h"

bool ModeSelection::FreeMoode = false;

void ModeSelection::describe(engine::Fields<ModeSelection>& /*fields*/) {}

ENGINE_REGISTER_COMPONENT(ModeSelection);
